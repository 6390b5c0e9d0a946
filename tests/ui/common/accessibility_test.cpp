// What the windows tell screen readers through the accessible interfaces that
// Qt hands on. Qt sends no accessibility events without a screen reader's bus,
// so the events themselves are checked on a real bus (tests/a11y).
#include "core/games.h"
#include "tests/support/form1_fixture.h"
#include "tests/support/shown_windows.h"
#include "ui/about/about_contact.h"
#include "ui/about/frmabout.h"
#include "ui/common/accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// Notes whether the window it watches was hidden while it was still an About
// window, rather than by the widget destructor once the window is part-way gone.
class HideWatch final : public QObject {
public:
    bool HiddenWhole = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast goes by the object's current meta-object: once the frmabout destructor has
        // finished and the base destructors run, the object answers as a plain widget and the cast
        // gives null, so a hide that late leaves the flag false.
        if (event->type() == QEvent::Hide && qobject_cast<frmabout*>(watched))
            HiddenWhole = true;
        return false;
    }
};

// Fails the test when the object has no interface but still returns the null: a function with a
// result cannot use ASSERT, so a null has to be stopped by the caller's own ASSERT.
QAccessibleInterface* Reader(QObject* object) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(reader, nullptr) << object->objectName().toStdString();
    return reader;
}

// Array goes to BoxName with an index from 0 to find each number box; Button is the object name of
// the push button that draws the set.
struct Board {
    const GameSpec* Game;
    const char* Array;
    const char* Button;
};
const Board kBoards[] = {{&kLotto649, "Label2", "CmdLotto649"}, {&kSuper7, "Label4", "CmdSuper7"}};

class AccessibilityTest : public Form1Fixture {
protected:
    // Runs before the fixture's members are destroyed. Deletion on close is a posted event and no
    // event loop runs between tests, so it is delivered by hand; otherwise the next test could
    // still find an old About window.
    void TearDown() override {
        if (frmabout* window = AboutWindow())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Keyboard focus belongs to the active window: until the form is active,
    // QApplication::focusWidget() does not report its controls.
    void ShowActive() {
        m_form.show();
        m_form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }

    QList<QLabel*> Boxes(const Board& board) const {
        QList<QLabel*> boxes;
        for (int i = 0; i < board.Game->BoxCount; ++i)
            boxes << Find<QLabel>(Form1::BoxName(board.Array, i));
        return boxes;
    }
};

TEST_F(AccessibilityTest, EmptyBoxesReadAsEmptyAndSayWhichBoxTheyAre) {
    for (const Board& board : kBoards) {
        for (int i = 0; i < board.Game->BoxCount; ++i) {
            QAccessibleInterface* reader = Reader(Boxes(board)[i]);
            ASSERT_NE(reader, nullptr);
            // Not the caption of the frame around it.
            EXPECT_EQ(reader->text(QAccessible::Name), "") << board.Array << i;
            // The description counts from 1 while the index counts from 0: the first box must read
            // as number 1.
            EXPECT_EQ(reader->text(QAccessible::Description),
                      QString("%1, number %2").arg(QString::fromUtf8(board.Game->Name)).arg(i + 1));
            EXPECT_EQ(reader->role(), QAccessible::StaticText);
        }
    }
}

TEST_F(AccessibilityTest, GenerateAnnouncesTheSetAsTheBoxesShowItAndTheMessage) {
    ShowActive();
    const auto announcers = m_form.findChildren<Announcer*>();
    ASSERT_EQ(announcers.size(), 1);
    QAccessibleInterface* announcer = Reader(announcers.first());
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(announcer->role(), QAccessible::Notification);
    for (const Board& board : kBoards) {
        auto* button = Find<QPushButton>(board.Button);
        // Pressed from the keyboard with the button focused, as a screen reader user would; the
        // focus noted here is compared after the draw, because an announcement must not move it.
        button->setFocus();
        QWidget* const focus = QApplication::focusWidget();
        QTest::keyClick(button, Qt::Key_Space);

        QStringList numbers;
        for (const QLabel* box : Boxes(board))
            numbers << box->text();
        // Without this, boxes left blank could satisfy the comparison below, since both sides
        // could be built from the same empty texts.
        EXPECT_FALSE(numbers.contains(""));
        // Boxes showing 4 and 9 would be announced as the game's name, then ": 4, 9. " and the
        // message. Label3 is read after the key press, so its text belongs to this set.
        EXPECT_EQ(announcer->text(QAccessible::Name), QString::fromUtf8(board.Game->Name) + ": " +
                                                          numbers.join(", ") + ". " +
                                                          Find<QLabel>("Label3")->text());
        EXPECT_EQ(QApplication::focusWidget(), focus) << board.Button;
    }
}

TEST_F(AccessibilityTest, TheAnnouncerIsNeitherSeenNorReachedNorPartOfTheLayout) {
    ShowActive();
    Find<QPushButton>("CmdLotto649")->click();
    QStringList chain;
    // The focus chain is a ring, so the walk ends when it comes back to the form; widgets that Tab
    // skips, such as labels, are left out by the policy test.
    for (QWidget* next = m_form.nextInFocusChain(); next != &m_form;
         next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus)
            chain << next->objectName();
    EXPECT_EQ(chain, QStringList({"CmdLotto649", "CmdSuper7", "CmdPrint", "CmdQuit"}));
    const auto announcers = m_form.findChildren<Announcer*>();
    ASSERT_EQ(announcers.size(), 1);
    const Announcer* announcer = announcers.first();
    EXPECT_FALSE(announcer->isVisible());
    EXPECT_EQ(announcer->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(announcer->geometry().isEmpty());
    EXPECT_FALSE(m_form.centralWidget()->isAncestorOf(announcer));
    QAccessibleInterface* reader = Reader(const_cast<Announcer*>(announcer));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Notification);
    EXPECT_TRUE(reader->state().invisible);
    EXPECT_FALSE(reader->state().focusable);
}

TEST_F(AccessibilityTest, TheAboutWindowIsADialogDescribedByAllItsTexts) {
    m_about.ShowAboutWindow();
    frmabout* window = AboutWindow();
    ASSERT_NE(window, nullptr);
    QAccessibleInterface* dialog = Reader(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), "About Quorvane");

    QList<QLabel*> labels;
    for (const char* name : {"lblshareware", "lblmail", "lblname", "lblstreet", "lbltown",
                             "lblcountry", "lblpostalcode"})
        labels << Control<QLabel>(*window, name);
    const QString mail = QString("Email:  ") + QString::fromUtf8(contact::kEmail);
    EXPECT_EQ(
        dialog->text(QAccessible::Description),
        QStringList({QString::fromUtf8(kAboutNotice), mail, QString::fromUtf8(contact::kName),
                     QString::fromUtf8(contact::kStreet), QString::fromUtf8(contact::kTown),
                     QString::fromUtf8(contact::kCountry), QString::fromUtf8(contact::kPostalCode)})
            .join('\n'));
    // Related to the dialog, so that a screen reader reads the description
    // rather than only the labels of three words or more.
    for (QLabel* label : labels) {
        // Qt keeps one interface per object, so the dialog can be recognised by its pointer. Each
        // relation pairs the other interface with the kind of relation, and one match among them
        // is enough.
        QAccessibleInterface* reader = Reader(label);
        ASSERT_NE(reader, nullptr);
        const auto relations = reader->relations(QAccessible::Labelled);
        EXPECT_TRUE(std::any_of(relations.begin(), relations.end(), [&](const auto& relation) {
            return relation.first == dialog;
        })) << label->objectName().toStdString();
    }
    EXPECT_EQ(Reader(Control<QLabel>(*window, "lblmail"))->text(QAccessible::Name), mail);
}

// No fixture here: the inner block alone decides when the SingleAboutWindow ends, with its window
// still open. The watch is declared outside so that it outlives the window and can be read
// afterwards.
TEST(AboutWindowEnd, AStillOpenWindowIsHiddenWholeBeforeItGoes) {
    HideWatch watch;
    {
        SingleAboutWindow about;
        about.ShowAboutWindow();
        AboutWindow()->installEventFilter(&watch);
    }
    EXPECT_TRUE(watch.HiddenWhole);
}

} // namespace
