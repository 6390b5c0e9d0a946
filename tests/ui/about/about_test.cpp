/*
 * Checks the About window through live Qt widgets: its place, texts, focus order, links, closing
 * and reopening, and the main window's actions that open it or ask for help. Tests open it through
 * SingleAboutWindow, find it again among the shown top-level widgets, then drive it with clicks
 * and keys; some build a label or frmabout directly, to try other contact details. A closed window
 * vanishes from view at once but is deleted only by a deferred event, so tests that need it gone
 * run DeleteClosedWindows after closing it. Designed positions are written in twips and turned
 * into pixels by Twips, and Needed measures whether a text fits its label.
 */
#include "core/random_source.h"
#include "log/winners_log.h"
#include "tests/fakes/fixed_clock.h"
#include "tests/fakes/pdf_print_devices.h"
#include "tests/fakes/recording_help_engine.h"
#include "tests/fakes/recording_message_box.h"
#include "tests/support/shown_windows.h"
#include "tests/support/temp_folder.h"
#include "ui/about/about_contact.h"
#include "ui/about/frmabout.h"
#include "ui/about/single_about_window.h"
#include "ui/common/text_fit.h"
#include "ui/common/translation.h"
#include "ui/help/help_engine.h"
#include "ui/main/form1.h"
#include "ui/main/quit_sequence.h"

#include <QAction>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string_view>
#include <unistd.h>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// Fifteen twips make a pixel, as at 96 dots an inch: a window of 4380 by 2985 twips is 292 by 199
// pixels. The division drops any remainder, so the figures passed in are kept to multiples of 15.
QRect Twips(int left, int top, int width, int height) {
    return {left / 15, top / 15, width / 15, height / 15};
}

// Counts by class and not by object name, and goes through the whole list, whereas AboutWindow
// stops at the first match. A second window would therefore show up here though AboutWindow still
// gave the first.
int VisibleAboutWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<frmabout*>(widget) && widget->isVisible())
            ++count;
    return count;
}

// The room a label's text takes, laid out as the label lays it out.
QSize Needed(const QLabel& label) {
    // Rich text is measured by a document of its own with the label's font. Its margin is set to
    // 0, since a document's default margin would be added to the result. No text width is set, so
    // a line breaks only where the markup breaks it and the width is that of the longest line.
    if (label.textFormat() == Qt::RichText) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label.font());
        document.setHtml(label.text());
        return document.size().toSize();
    }
    // Plain text is measured in a rectangle of the label's width and, in effect, endless height:
    // wrapped text grows downwards and shows up as too high, while unwrapped text runs on past the
    // width and shows up as too wide.
    const int flags = Qt::AlignLeft | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return QFontMetrics(label.font())
        .boundingRect(QRect(0, 0, label.width(), INT_MAX), flags, label.text())
        .size();
}

// What the e-mail label shows, as plain text: its lines one a line.
QString MailLines(const QLabel& label) {
    return QTextDocumentFragment::fromHtml(label.text()).toPlainText();
}

// Takes the desktop's URL opening for a scheme while it lives, so nothing is launched.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(const QString& scheme) : m_scheme(scheme) {
        // Qt calls the handler by its slot's name, so Open must stay a slot and the string must
        // match it.
        QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    // The handler is registered for the whole process, so it is taken back here; a later test then
    // starts with the scheme as it was by default.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    // The addresses in the order they were opened; a test checks the size first, so a link opened
    // twice is noticed too.
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened << url; }

private:
    QString m_scheme;
};

// The About window's controls, by their names.
QLabel* Label(const QWidget& window, const char* name) {
    // Goes through Control, so a name that is missing, or belongs to a widget that is not a
    // QLabel, counts as a failure of the calling test.
    return Control<QLabel>(window, name);
}
QPushButton* Ok(const QWidget& window) {
    return Control<QPushButton>(window, "cmdOk");
}

// Runs what closed windows left for the event loop to delete.
void DeleteClosedWindows() {
    // Deferred deletes are asked for by type, because an ordinary round of event processing at
    // this level may leave them waiting. The null receiver stands for every object of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test gets a fixture of its own, and so a SingleAboutWindow that has not opened anything
// yet. Windows are found application-wide, though, so one left open would be seen by the next
// test.
class AboutTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a test may return early with its window up. The close
    // comes before the delete, which has nothing to do until the close has posted it, and both
    // come before m_about goes.
    void TearDown() override {
        if (frmabout* window = AboutWindow())
            window->close();
        DeleteClosedWindows();
    }

    SingleAboutWindow m_about;
};

} // namespace

// The second call must lead to the very same object, which the pointer shows, and to no other
// beside it, which the count shows.
TEST_F(AboutTest, ShowsOneModelessWindowHowEverOftenItIsChosen) {
    QWidget mainWindow;
    mainWindow.show();

    m_about.ShowAboutWindow();
    frmabout* first = AboutWindow();
    ASSERT_NE(first, nullptr);
    m_about.ShowAboutWindow();

    EXPECT_EQ(AboutWindow(), first);
    EXPECT_EQ(VisibleAboutWindows(), 1);
    EXPECT_TRUE(first->isVisible());
    // Modeless: nothing blocks the main window.
    EXPECT_EQ(first->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
    // A window of its own, so the main window cannot take it down with it.
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_TRUE(first->isWindow());
}

// Minimised, the one window comes back on the command, restored and active.
TEST_F(AboutTest, TheCommandBringsBackAMinimisedWindow) {
    m_about.ShowAboutWindow();
    frmabout* first = AboutWindow();
    ASSERT_NE(first, nullptr);
    // The minimised flag is added to the state the window has, so that any other state flag is
    // kept.
    first->setWindowState(first->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(first->isMinimized());

    m_about.ShowAboutWindow();
    EXPECT_EQ(AboutWindow(), first);
    EXPECT_EQ(VisibleAboutWindows(), 1);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_TRUE(first->isVisible());
    // Activation is granted by the window system some time after it is asked for, so it is waited
    // for and not read off at once.
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
}

// Where a client cannot un-minimise its window (Wayland), the command shows
// the same window again as a new surface: still one window, active, and the
// keyboard where the user left it.
TEST(AboutShownAgain, AsANewSurfaceItIsTheSameWindowWithItsFocus) {
    // The fixture's m_about is built without this mode, so the test has an owner of its own and,
    // with no TearDown to do it, closes its window itself at the end.
    SingleAboutWindow about(SingleAboutWindow::ShowAgain::AsNewSurface);
    about.ShowAboutWindow();
    // A QPointer turns null when its window is deleted, so the later comparison cannot be met by a
    // new window that happens to get the old one's address.
    QPointer<frmabout> first = AboutWindow();
    ASSERT_FALSE(first.isNull());
    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    // The focus is moved off Ok, where it stands when the window opens; otherwise a window that
    // merely reset its focus would pass the check below.
    Label(*first, "lblname")->setFocus(Qt::TabFocusReason);
    QWidget mainWindow;
    mainWindow.show();
    // The main window takes the activation first, so the About window has to win it back for the
    // last wait to succeed.
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

    about.ShowAboutWindow();
    EXPECT_EQ(AboutWindow(), first);
    EXPECT_EQ(VisibleAboutWindows(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_EQ(QApplication::focusWidget(), Label(*first, "lblname"));
    first->close();
    DeleteClosedWindows();
}

TEST_F(AboutTest, HasItsFixedFrameCaptionAndIcon) {
    m_about.ShowAboutWindow();
    frmabout* window = AboutWindow();
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(window->windowTitle(), QString("About Quorvane"));
    EXPECT_EQ(window->size(), QSize(292, 199));
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // This attribute is what makes a close discard the window, so that the next opening builds a
    // new one.
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));

    const QList<QSize> sizes = window->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    for (const char* file : {":/quorvane/about/about-16.png", ":/quorvane/about/about-32.png"}) {
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << file;
        // colorCount is 0 for an image without a colour table, so this tells an indexed image from
        // a true-colour one before the limit of 16 colours is checked.
        EXPECT_GT(image.colorCount(), 0) << file << " is not an indexed image";
        EXPECT_LE(image.colorCount(), 16) << file;
    }
}

TEST_F(AboutTest, OpensAtTheSamePlaceWhereverTheMainWindowStands) {
    // The primary screen need not begin at (0, 0) on a desktop with several screens, so the
    // expected place is counted from its corner.
    const QPoint corner = QGuiApplication::primaryScreen()->geometry().topLeft();
    QWidget mainWindow;
    mainWindow.setGeometry(400, 300, 200, 100);
    mainWindow.show();

    // Both rounds expect the same place, 1140 by 1515 twips or 76 by 101 pixels from the screen's
    // corner, however the main window has moved.
    for (const QPoint mainAt : {QPoint(400, 300), QPoint(10, 500)}) {
        mainWindow.move(mainAt);
        m_about.ShowAboutWindow();
        ASSERT_NE(AboutWindow(), nullptr);
        EXPECT_EQ(AboutWindow()->geometry(), Twips(1140, 1515, 4380, 2985).translated(corner));
        // The window is closed and deleted in each round, so that the next one tests the placing
        // of a new window and not an old one brought forward.
        Ok(*AboutWindow())->click();
        DeleteClosedWindows();
    }
}

TEST_F(AboutTest, ControlsStandWhereDesignedWithTheirTexts) {
    m_about.ShowAboutWindow();
    frmabout* w = AboutWindow();
    ASSERT_NE(w, nullptr);

    struct Case {
        const char* name;
        QRect twips;
        bool wordWrap;
    };
    // The address on a line of its own takes the room from the left margin where it needs it.
    const bool wideMail =
        QFontMetrics(SansSerif(8)).horizontalAdvance(QString::fromUtf8(contact::kEmail)) >
        Twips(0, 0, 1335, 0).width();
    // A wide address moves the label's left edge from 600 to 120 twips but keeps its right edge:
    // 600 + 1335 and 120 + 1815 are both 1935. In pixels it then spans 8 to 129 and not 40 to 129,
    // still clear of the column that starts at 2520 twips, or 168.
    const Case cases[] = {
        {"lblshareware", Twips(360, 120, 3645, 1215), true},
        {"lblmail", wideMail ? Twips(120, 1560, 1815, 495) : Twips(600, 1560, 1335, 495), true},
        {"lblname", Twips(2520, 1560, 1215, 255), false},
        {"lblstreet", Twips(2520, 1800, 1215, 255), false},
        {"lbltown", Twips(2520, 2040, 1455, 255), false},
        {"lblcountry", Twips(2520, 2280, 735, 255), false},
        {"lblpostalcode", Twips(2520, 2520, 735, 255), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* label = Label(*w, c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), c.twips);
        EXPECT_EQ(label->wordWrap(), c.wordWrap);
        EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
        EXPECT_FALSE(label->text().isEmpty());
        EXPECT_EQ(label->font().family(), SansSerif(8).family());
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(),
                         c.name == std::string_view("lblshareware") ? 9.75 : 8.0);
        // Every text fits its label: the notice and the address wrapped, the others on one line.
        const QString text =
            c.name == std::string_view("lblmail") ? MailLines(*label) : label->text();
        // Measured with the font and text the label really has on this machine, so a wider
        // substitute font that overflows the designed box fails here.
        const QSize needed = Needed(*label);
        EXPECT_LE(needed.width(), label->width()) << text.toStdString();
        EXPECT_LE(needed.height(), label->height()) << text.toStdString();
    }
    // The address whole on a line of its own, never broken inside.
    EXPECT_EQ(MailLines(*Label(*w, "lblmail")).simplified(),
              QString("Email: ") + QString::fromUtf8(contact::kEmail));
    // The text is compared here without simplified, so the address has to be the unbroken end of
    // what is shown, with nothing after it.
    EXPECT_TRUE(MailLines(*Label(*w, "lblmail")).endsWith(QString::fromUtf8(contact::kEmail)));
    EXPECT_EQ(Label(*w, "lblname")->text(), QString::fromUtf8(contact::kName));
    EXPECT_EQ(Label(*w, "lblpostalcode")->text(), QString::fromUtf8(contact::kPostalCode));

    QPushButton* ok = Ok(*w);
    EXPECT_EQ(ok->objectName(), QString("cmdOk"));
    EXPECT_EQ(ok->text(), QString("&Ok"));
    EXPECT_EQ(ok->geometry(), Twips(840, 2280, 735, 375));
    // The shortcut comes from the & in the caption, so a changed caption can change the key as
    // well.
    EXPECT_EQ(ok->shortcut(), QKeySequence("Alt+O"));
    // With neither property set, Return is not offered to Ok while another control has the focus;
    // on the e-mail link it has to open the address.
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
}

TEST_F(AboutTest, NoticeSaysWhatTheLicenceAllowsInTheDesignedShape) {
    const QString notice = QString::fromUtf8(kAboutNotice);
    EXPECT_EQ(notice.size(), 189);
    // The first sentence ends with a full stop and two spaces. The search for a further double
    // space starts three characters on, just past that one, so it is not found again.
    const qsizetype firstStop = notice.indexOf('.');
    EXPECT_EQ(notice.mid(firstStop, 3), QString(".  "));
    EXPECT_FALSE(notice.mid(firstStop + 3).contains("  "));
    // True of this program: free under the licence it ships with, no trial to pay for.
    EXPECT_TRUE(notice.contains("free software under the MIT licence"));
    EXPECT_FALSE(notice.contains("shareware", Qt::CaseInsensitive));
    EXPECT_TRUE(notice.contains("write to me at the address below"));

    m_about.ShowAboutWindow();
    ASSERT_NE(AboutWindow(), nullptr);
    EXPECT_EQ(Label(*AboutWindow(), "lblshareware")->text(), notice);
}

// Ok has the focus at first; Tab then goes to the e-mail link and each
// contact text, to be selected and copied by keyboard, and back to Ok.
TEST_F(AboutTest, OkHasTheFocusAndTabReachesTheLinkAndEachContactText) {
    m_about.ShowAboutWindow();
    frmabout* w = AboutWindow();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    EXPECT_EQ(QApplication::focusWidget(), Ok(*w));
    // The notice takes no focus, which keeps it out of the Tab order checked below.
    EXPECT_EQ(Label(*w, "lblshareware")->focusPolicy(), Qt::NoFocus);
    for (QLabel* label :
         {Label(*w, "lblmail"), Label(*w, "lblname"), Label(*w, "lblstreet"), Label(*w, "lbltown"),
          Label(*w, "lblcountry"), Label(*w, "lblpostalcode")}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    }
    EXPECT_TRUE(Label(*w, "lblmail")->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);

    QStringList visited;
    // Seven presses make the full round: six contact labels, then Ok again. Each key goes to
    // whichever widget has the focus by then, so one wrong step shows in all the names after it.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"lblmail", "lblname", "lblstreet", "lbltown", "lblcountry",
                                    "lblpostalcode", "cmdOk"}));
}

// Tab to the link, then Return: the mail program, as a click on the address.
TEST_F(AboutTest, ReturnOnTheLinkReachedByTabWritesToTheAddress) {
    UrlCatcher mail("mailto");
    m_about.ShowAboutWindow();
    frmabout* w = AboutWindow();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The focus is brought by a real Tab key, since the link inside the label has to be picked,
    // not just the label, before Return can open it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Label(*w, "lblmail"));
    QTest::keyClick(Label(*w, "lblmail"), Qt::Key_Return);
    ASSERT_EQ(mail.Opened.size(), 1);
    EXPECT_EQ(mail.Opened[0], QUrl(QString("mailto:") + QString::fromUtf8(contact::kEmail)));
}

TEST_F(AboutTest, OkAndTheTitleBarUnloadItAndTheNextOpeningBuildsItAfresh) {
    struct Way {
        const char* name;
        void (*close)(frmabout&);
    };
    // Lambdas that capture nothing turn into plain function pointers, so each way of closing fits
    // in the table beside its name.
    const Way ways[] = {
        {"cmdOk", [](frmabout& w) { Ok(w)->click(); }},
        {"title bar", [](frmabout& w) { w.close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        m_about.ShowAboutWindow();
        // Held by QPointer so that the deletion can be seen further down; a plain pointer would
        // not tell.
        QPointer<frmabout> old = AboutWindow();
        ASSERT_FALSE(old.isNull());
        const QString designedName = Label(*old, "lblname")->text();
        // Marks this one window: if the next opening showed it again and did not build a new one,
        // the scribble would still be there.
        Label(*old, "lblname")->setText("scribbled over");

        way.close(*old);
        // The window must be out of sight as soon as it is closed, before any deferred delete has
        // run; the object itself goes only with the call below.
        EXPECT_EQ(AboutWindow(), nullptr);
        EXPECT_EQ(VisibleAboutWindows(), 0);
        DeleteClosedWindows();
        EXPECT_TRUE(old.isNull()) << "the closed window was not discarded";

        m_about.ShowAboutWindow();
        ASSERT_NE(AboutWindow(), nullptr);
        EXPECT_EQ(Label(*AboutWindow(), "lblname")->text(), designedName);
        EXPECT_EQ(VisibleAboutWindows(), 1);
        AboutWindow()->close();
        DeleteClosedWindows();
    }
}

TEST_F(AboutTest, EscapeClosesItAsOkDoes) {
    m_about.ShowAboutWindow();
    QPointer<frmabout> window = AboutWindow();
    ASSERT_FALSE(window.isNull());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The key is sent to Ok, which has the focus in a newly opened window. A push button that is
    // not held down lets Escape pass, so it goes on to the window around it.
    QTest::keyClick(Ok(*window), Qt::Key_Escape);
    EXPECT_EQ(AboutWindow(), nullptr);
    EXPECT_EQ(VisibleAboutWindows(), 0);
}

TEST_F(AboutTest, ContactTextsCanBeSelectedAndCopied) {
    m_about.ShowAboutWindow();
    frmabout* w = AboutWindow();
    ASSERT_NE(w, nullptr);
    for (QLabel* label :
         {Label(*w, "lblmail"), Label(*w, "lblname"), Label(*w, "lblstreet"), Label(*w, "lbltown"),
          Label(*w, "lblcountry"), Label(*w, "lblpostalcode")}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
    // A selection made in the label is what the clipboard then holds.
    QLabel* name = Label(*w, "lblname");
    // setSelection takes a start and a length, so 0 and the text's size select the whole name.
    name->setSelection(0, static_cast<int>(name->text().size()));
    EXPECT_EQ(name->selectedText(), QString::fromUtf8(contact::kName));
    // Ctrl+C is handled by the label that has the focus, so it is given the focus before the key
    // is sent.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(contact::kName));
}

TEST_F(AboutTest, AClickOnTheAddressWritesToItInTheMailProgram) {
    UrlCatcher mail("mailto");
    m_about.ShowAboutWindow();
    frmabout* w = AboutWindow();
    ASSERT_NE(w, nullptr);
    QLabel* label = Label(*w, "lblmail");
    EXPECT_TRUE(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    // Where the address stands: the middle of its text, as the label lays it out.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label->font());
    document.setHtml(label->text());
    ASSERT_LE(document.size().width(), label->width()); // laid out, and within the label
    const QString plain = document.toPlainText();
    // The @ appears in the address only, and the plain text has one character for each position in
    // the document, so its index there can be used as a document position.
    const int middle = static_cast<int>(plain.lastIndexOf('@'));
    ASSERT_GE(middle, 0);
    // Line positions count from the start of their block, so the document position is first turned
    // into one within the block that holds it.
    const QTextBlock block = document.findBlock(middle);
    const int inBlock = middle - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(inBlock);
    ASSERT_TRUE(line.isValid());
    // The height adds the block's top, the line's top in the block and half the line: for a block
    // 13 pixels down whose line is 13 high, 13 + 0 + 6.5, cut to 19. The point serves as a label
    // position because the text begins at the label's top left corner.
    const QPoint onAddress(
        static_cast<int>(line.cursorToX(inBlock)),
        static_cast<int>(block.layout()->position().y() + line.y() + line.height() / 2));
    QTest::mouseClick(label, Qt::LeftButton, {}, onAddress);
    ASSERT_EQ(mail.Opened.size(), 1);
    EXPECT_EQ(mail.Opened[0], QUrl(QString("mailto:") + QString::fromUtf8(contact::kEmail)));
}

TEST(MailText, AnAddressTooLongForTheLabelIsCutWithTheWholeInItsTooltip) {
    struct Case {
        const char* address;
        bool cut;
    };
    // One address that fits on a line and one far too long, so both the plain and the cut form are
    // tried.
    for (const Case c : {Case{"a@b.example", false},
                         Case{"a.very.long.name-with-hyphens@mail.example.com", true}}) {
        SCOPED_TRACE(c.address);
        QLabel label;
        label.setFont(SansSerif(8));
        label.setWordWrap(true);
        // The designed narrow box, 89 by 33 pixels. The size has to be set before SetMailText,
        // which fits the text to the label it is given.
        label.setGeometry(Twips(600, 1560, 1335, 495));
        SetMailText(label, QString::fromUtf8(c.address));
        const QString whole = QString("Email:  ") + QString::fromUtf8(c.address);
        const QString shown = MailLines(label);
        // Never broken inside: the address stands whole or cut on one line.
        const QString addressLine = shown.section('\n', -1).section(QChar(0xA0), -1).trimmed();
        // An @ on the first line is allowed only when there is no second line. "Email:" above the
        // address passes, and so does everything on one line, but an address begun beside "Email:"
        // and continued below fails.
        EXPECT_FALSE(shown.section('\n', 0, 0).contains('@') && shown.contains('\n'));
        EXPECT_EQ(label.accessibleName(), whole);
        EXPECT_LE(Needed(label).width(), label.width());
        EXPECT_LE(Needed(label).height(), label.height());
        if (c.cut) {
            // U+2026 is the single ellipsis character, not three full stops.
            EXPECT_TRUE(addressLine.endsWith(QChar(0x2026))) << addressLine.toStdString();
            EXPECT_EQ(label.toolTip(), whole);
        } else {
            EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.address)));
            EXPECT_TRUE(label.toolTip().isEmpty());
        }
    }
}

// Realistic details from Quebec, and the build's own: every text at the
// desktop's small size at least, within its label and the window, clear of
// the others; a text still too long cut with an ellipsis, whole in its
// tooltip and whole when copied.
TEST(AboutContactTexts, StayReadableAndWholeAtHand) {
    const ContactDetails quebec{QString::fromUtf8("Marie-Ève Gagnon-Bélanger"),
                                "1234, rue Sainte-Catherine Est, app. 56",
                                QString::fromUtf8("Saint-Jean-sur-Richelieu (Québec)"),
                                "Canada",
                                "J3B 6Y8",
                                "marie-eve.gagnon-belanger@courrier.example.ca"};
    // The long details force texts to be cut; the build's own show that the same rules hold for
    // what is really shipped.
    for (const ContactDetails& details : {quebec, ContactDetails::OfTheBuild()}) {
        SCOPED_TRACE(details.Name.toStdString());
        // The window is a local variable and goes at the end of its round, so it is neither closed
        // here nor left to a deferred delete.
        frmabout window(details);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const struct {
            QLabel* Label;
            QString Whole;
        } texts[] = {{Label(window, "lblname"), details.Name},
                     {Label(window, "lblstreet"), details.Street},
                     {Label(window, "lbltown"), details.Town},
                     {Label(window, "lblcountry"), details.Country},
                     {Label(window, "lblpostalcode"), details.PostalCode},
                     {Label(window, "lblmail"), "Email:  " + details.Email}};
        // Every contact text must stay clear of these two, the notice above and the button,
        // whatever room it takes.
        const QRect taken[] = {Label(window, "lblshareware")->geometry(), Ok(window)->geometry()};
        for (const auto& [label, whole] : texts) {
            SCOPED_TRACE(label->objectName().toStdString());
            const bool mail = label == Label(window, "lblmail");
            const QString shown = mail ? MailLines(*label).simplified() : label->text();
            // The address's own size is in its markup.
            const QRegularExpressionMatch size =
                QRegularExpression("font-size:([0-9.]+)pt").match(label->text());
            // The label's font does not tell the size of rich text, so it is read from the markup:
            // "font-size:7.5pt" gives 7.5. Markup without a size gives an empty capture, which
            // turns into 0 and fails the check below.
            const double points = mail ? size.captured(1).toDouble() : label->font().pointSizeF();
            EXPECT_GE(points, SmallestReadablePoints()) << shown.toStdString();
            EXPECT_LE(Needed(*label).width(), label->width()) << shown.toStdString();
            EXPECT_LE(Needed(*label).height(), label->height()) << shown.toStdString();
            EXPECT_TRUE(window.rect().contains(label->geometry()));
            for (const QRect& other : taken)
                EXPECT_FALSE(label->geometry().intersects(other));
            // The lines of the address stand one under the next, as designed.
            for (const auto& line : texts) {
                // Only the e-mail label is held against the other contact texts. Those overlap one
                // another by design: the name starts at pixel 104 and is 17 high, so it reaches
                // 121, while the street starts at 120.
                if (mail && line.Label != label) {
                    EXPECT_FALSE(label->geometry().intersects(line.Label->geometry()));
                }
            }
            // Without an accessible name, assistive tools are given the label's own text, so that
            // text must then be the whole one; a cut label has to carry the whole in its
            // accessible name.
            EXPECT_EQ(label->accessibleName().isEmpty() ? label->text() : label->accessibleName(),
                      whole);
            // The text stands uncut, so a tooltip would only repeat it. Spaces are evened out on
            // both sides, because the e-mail line has two after its colon.
            if (shown == whole.simplified()) {
                EXPECT_TRUE(label->toolTip().isEmpty());
                continue;
            }
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_EQ(label->toolTip(), whole);
            // Selected whole and copied by keyboard, as Tab reaches it.
            label->setFocus(Qt::TabFocusReason);
            if (mail) // rich text: select what it shows
                QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
            else
                label->setSelection(0, static_cast<int>(label->text().size()));
            // Without a selection the copy would leave the clipboard as it was, perhaps with the
            // text of the label before, so the test stops here.
            ASSERT_TRUE(label->hasSelectedText());
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            // The label shows and selects the shortened text, yet the clipboard must hold the
            // whole one. The e-mail's line break and double space are evened out before comparing.
            EXPECT_EQ(QGuiApplication::clipboard()->text().simplified(),
                      mail ? whole.simplified() : whole);
        }
    }
}

// The default build's placeholders speak the window's language; real
// details are the build's to set, and stay as they are.
TEST(AboutContactTexts, ThePlaceholdersOfTheDefaultBuildAreInFrench) {
    if (!contact::kPlaceholders)
        GTEST_SKIP() << "this build sets its own contact details";
    // Read before the translations are loaded; the same call is made again after them, so the
    // difference in its result is theirs.
    const ContactDetails english = ContactDetails::OfTheBuild();
    EXPECT_EQ(english.Name, QString::fromUtf8(contact::kName));
    // Must stay in scope to the end of the test, since the window built below is to speak French
    // too.
    const Translations french(QLocale("fr_CA"));
    const ContactDetails shown = ContactDetails::OfTheBuild();
    EXPECT_EQ(shown.Name, QString::fromUtf8("Prénom Nom"));
    EXPECT_EQ(shown.Street, QString::fromUtf8("1, rue Principale"));
    EXPECT_EQ(shown.Town, QString::fromUtf8("Ville (Province)"));
    EXPECT_EQ(shown.Country, QString::fromUtf8("Pays"));
    // The postal code is the one detail that stays as the build has it under French.
    EXPECT_EQ(shown.PostalCode, QString::fromUtf8(contact::kPostalCode));
    EXPECT_EQ(shown.Email, QString::fromUtf8("auteur@example.com"));
    // Built without details, the window takes the build's own in the language now in force. It is
    // never shown: Control searches the window's children and does not ask whether they are
    // visible.
    frmabout window;
    EXPECT_EQ(Label(window, "lblstreet")->text(), shown.Street);
    EXPECT_TRUE(Label(window, "lblmail")->accessibleName().endsWith(shown.Email));
}

TEST_F(AboutTest, ProgramRunsOnUntilAboutClosesAfterTheMainWindow) {
    QWidget mainWindow;
    mainWindow.show();
    m_about.ShowAboutWindow();

    bool runningAfterMainClosed = false;
    bool aboutStillOpen = false;
    // A timer of zero fires only once the event loop runs, so the main window closes inside exec
    // below and not before it.
    QTimer::singleShot(0, &mainWindow, [&] {
        mainWindow.close();
        // Put off by one more turn of the loop, so that a program that ended with its main window
        // would have the chance to do so first; the two flags would then stay false.
        QTimer::singleShot(0, [&] {
            runningAfterMainClosed = true;
            aboutStillOpen = AboutWindow() != nullptr;
            if (AboutWindow())
                AboutWindow()->close();
        });
    });
    // A guard, should the last window never close.
    QTimer guard;
    // Ends the loop with 1 after five seconds. The ordinary end, when the last window closes,
    // gives 0, so the result tells the two apart.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);

    const int result = QApplication::exec();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(runningAfterMainClosed);
    EXPECT_TRUE(aboutStillOpen);
}

namespace {

// The main window with the real About owner and a recording help engine.
class Form1AboutAndHelpTest : public AboutTest {
protected:
    // Finds an action by its object name among the form's children. Triggering it then takes the
    // same path as the user's choice, without opening a menu.
    QAction* Action(const char* name) {
        QAction* action = m_form.findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    // Declared before the log and the printer, which keep their files in it, so it is made before
    // them and removed after them.
    TempFolder m_folder;
    FixedClock m_clock;
    XoshiroRandomSource m_random{m_clock, 1};
    WinnersLog m_log{m_folder.Path(), m_folder.Path()};
    RecordingMessageBox m_box;
    RecordingProcessEnd m_end;
    RecordingEngine m_help;
    PdfPrintDevices m_print{QString::fromStdString((m_folder.Path() / "out.pdf").string())};
    // Declared last because it is built from the members above, and so goes before any of them.
    // Its m_about is the base fixture's, the same one whose window TearDown closes.
    Form1 m_form{Form1Services{m_random, m_log, m_box, m_end, m_about, m_help, m_print}};
};

} // namespace

TEST_F(Form1AboutAndHelpTest, AboutItemOpensTheOneAboutWindowAndLeavesTheMainWindowUsable) {
    m_form.show();
    // Triggered twice on purpose: the second must come back to the window the first one opened.
    Action("about")->trigger();
    Action("about")->trigger();

    EXPECT_EQ(VisibleAboutWindows(), 1);
    ASSERT_NE(AboutWindow(), nullptr);
    EXPECT_EQ(AboutWindow()->parentWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(m_form.isEnabled());
    EXPECT_TRUE(m_form.isVisible());
}

TEST_F(Form1AboutAndHelpTest, ContentsItemAsksTheHelpEngineForTheContentsOnTheWindowsBehalf) {
    m_form.show();
    Action("contents")->trigger();

    ASSERT_EQ(m_help.Calls.size(), 1u);
    // The recorded handle has 32 bits, so the form's window id is narrowed the same way before
    // they are compared.
    EXPECT_EQ(m_help.Calls[0].Hwnd, static_cast<std::int32_t>(m_form.winId()));
    EXPECT_EQ(m_help.Calls[0].HelpFile, "lotto.hlp");
    EXPECT_EQ(m_help.Calls[0].Command, HELP_CONTENTS);
    EXPECT_EQ(m_help.Calls[0].Data, 0);
    EXPECT_TRUE(m_form.isVisible());
}

#include "about_test.moc"
