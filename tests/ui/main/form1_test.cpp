/*
 * Drives a Form1 with clicks and keys and compares what it shows, logs and asks of its services
 * with the expected layout, texts and behaviour. Helpers at the top hold the designed places in
 * twips and measure texts against the room they have, and the test class adds ways to show the
 * window and read its boards. Message boxes and the end of the program go to recorders in the
 * fixture, which the tests read back afterwards. The number boxes are empty until a generate
 * button is clicked, so tests that judge numbers or their fonts must click first. Keyboard and
 * focus tests must first make the window active.
 */
#include "core/lucky_message.h"
#include "tests/fakes/memory_board.h"
#include "tests/support/form1_fixture.h"
#include "tests/support/locale_setting.h"
#include "tests/support/print_modal_answer.h"
#include "ui/common/message_box.h"
#include "ui/common/translation.h"
#include "ui/common/twips.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <set>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// One control's designed rectangle in twips, measured from the top left of the parent it names and
// not from the window.
struct Place {
    QString Name;
    QString Parent;
    int Left, Top, Width, Height;
};

std::vector<Place> DesignedPlaces() {
    std::vector<Place> places{
        {"Label3", "client", 120, 120, 6495, 375},
        {"Frame1", "client", 120, 600, 6495, 1935},
        {"CmdLotto649", "client", 2100, 1800, 2535, 495},
        {"Frame2", "client", 120, 2880, 6495, 1935},
        {"CmdSuper7", "Frame2", 2000, 1200, 2535, 495},
        {"CmdPrint", "client", 1680, 5160, 3375, 375},
        {"CmdQuit", "client", 5640, 5160, 975, 375},
    };
    // Boxes are 960 twips apart and 735 wide, which leaves gaps of 225. The last, i = 5, runs from
    // 480 + 4800 = 5280 to 6015, inside the 6495 of Frame1.
    for (int i = 0; i < 6; ++i)
        places.push_back({Form1::BoxName("Label2", i), "Frame1", 480 + 960 * i, 480, 735, 495});
    // The seventh box, i = 6, runs from 360 + 5040 = 5400 to 6135, so seven fit in the same frame
    // width with gaps of 105.
    for (int i = 0; i < 7; ++i)
        places.push_back({Form1::BoxName("Label4", i), "Frame2", 360 + 840 * i, 480, 735, 495});
    return places;
}

// Within half a pixel of the designed edge.
void ExpectEdge(int pixels, int twips, const char* what, const QString& name) {
    // Dividing by 2.0 keeps the half when the twips in a pixel are an odd number; an integer
    // division would tighten the tolerance.
    EXPECT_LE(std::abs(PixelsToTwips(pixels) - twips), kTwipsPerPixel / 2.0)
        << name.toStdString() << " " << what;
}

// Indexes run from 0 to count - 1, in the order the boxes stand on the board.
QStringList BoxNames(const char* array, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << Form1::BoxName(array, i);
    return names;
}

// True when the font's height and the widest of the texts both fit the room, with an exact fit
// allowed. An empty list is judged on height alone.
bool FitsOneLine(const QFont& font, const QStringList& texts, QSize room) {
    const QFontMetrics metrics(font);
    return metrics.height() <= room.height() &&
           std::all_of(texts.begin(), texts.end(), [&](const QString& text) {
               return metrics.horizontalAdvance(text) <= room.width();
           });
}

// Asks the button's own style for the rectangle left for its contents, as borders and padding
// differ between styles. initFrom takes the size, state and font from the button but not its text,
// which is set by hand.
QSize ButtonTextRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).size();
}

// The banner at start and each lucky message that may replace it. Lengths are passed along because
// a string_view need not end in a null character.
QStringList AllBannerTexts() {
    QStringList texts{QString::fromUtf8(kInitialBanner.data(), kInitialBanner.size())};
    for (std::string_view message : LuckyMessages)
        texts << QString::fromUtf8(message.data(), message.size());
    return texts;
}

// Starts at 1 and includes last. The whole range is measured since the widest number depends on
// the font's digits and need not be the largest.
QStringList NumbersUpTo(int last) {
    QStringList texts;
    for (int n = 1; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

class Form1Test : public Form1Fixture {
protected:
    QWidget* Client() const { return m_form.centralWidget(); }

    // Needed before tests that send keys or ask for the focus widget, as Qt reports no focus
    // widget while none of the program's windows is active.
    void ShowActive() {
        m_form.show();
        m_form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }

    // A set drawn for each game, as the boxes' font is fitted for the numbers they show.
    void GenerateBoth() const {
        for (const char* button : {"CmdLotto649", "CmdSuper7"})
            QTest::mouseClick(Find(button), Qt::LeftButton);
    }

    // Texts come in index order with empty boxes kept, so two results can be compared place by
    // place.
    QStringList BoardTexts(const char* array, int count) const {
        QStringList texts;
        for (const QString& name : BoxNames(array, count))
            texts << Find<QLabel>(name)->text();
        return texts;
    }
    // The farewell box once, with the log still there; then the log gone at the end.
    void ExpectTheQuitSequence() const {
        // Stops here if there was no box, since the lines below read Calls[0].
        ASSERT_EQ(m_messageBox.Calls.size(), 1u);
        EXPECT_EQ(m_messageBox.Calls[0].Icon, MessageIcon::Stop);
        EXPECT_EQ(m_messageBox.Calls[0].Title, "If you win a large amount of money...");
        EXPECT_EQ(m_messageBox.Calls[0].Text, FarewellText());
        EXPECT_TRUE(m_messageBox.Calls[0].LogPresent);
        // One comparison checks two things: a single element means the program was ended once, and
        // false means the log had gone by then.
        EXPECT_EQ(m_end.LogPresentAtEnd, std::vector<bool>{false});
    }
};

TEST_F(Form1Test, ClientAreaBelowTheMenuBarIsTheDesignedSize) {
    EXPECT_EQ(Client()->size(), QSize(6720 / kTwipsPerPixel, 5760 / kTwipsPerPixel));
    // The client area starts right under the bar, so the bar's height is added to the window and
    // takes nothing from the designed area.
    EXPECT_EQ(Client()->y(), m_form.menuBar()->height());
    EXPECT_EQ(m_form.size(),
              QSize(Client()->width(), m_form.menuBar()->height() + Client()->height()));
}

TEST_F(Form1Test, EveryControlSitsWhereDesignedInItsParent) {
    for (const Place& place : DesignedPlaces()) {
        QWidget* control = Find(place.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), place.Parent) << place.Name.toStdString();
        // geometry() is relative to the parent widget, as the designed places are, so no mapping
        // between the two is needed.
        const QRect r = control->geometry();
        ExpectEdge(r.left(), place.Left, "left", place.Name);
        ExpectEdge(r.top(), place.Top, "top", place.Name);
        // QRect::right() would give x + width - 1, the last pixel inside, so the far edges are
        // worked out from the width and height.
        ExpectEdge(r.x() + r.width(), place.Left + place.Width, "right", place.Name);
        ExpectEdge(r.y() + r.height(), place.Top + place.Height, "bottom", place.Name);
        // isVisibleTo tells whether the control would show once the form does, so the form itself
        // need not be on screen.
        EXPECT_TRUE(control->isVisibleTo(&m_form) && control->isEnabled());
    }
}

TEST_F(Form1Test, Lotto649ButtonIsTheWindowsChildOverItsFrame) {
    QWidget* button = Find("CmdLotto649");
    QWidget* frame = Find("Frame1");
    EXPECT_TRUE(frame->geometry().contains(button->geometry()));
    // Button and frame share a parent, so subtracting their positions gives the place within the
    // frame: 2100 - 120 = 1980 across and 1800 - 600 = 1200 down.
    const QPoint inFrame = button->pos() - frame->pos();
    ExpectEdge(inFrame.x(), 1980, "left in frame", "CmdLotto649");
    ExpectEdge(inFrame.y(), 1200, "top in frame", "CmdLotto649");
}

TEST_F(Form1Test, ChildrenStackBottomFirstAsDesigned) {
    QStringList order;
    // Qt keeps child widgets in stacking order, the last on top. CmdLotto649 must come after
    // Frame1, or the frame would cover it. CmdSuper7 is absent because it is a child of Frame2.
    for (QObject* child : Client()->children())
        if (child->isWidgetType())
            order << child->objectName();
    EXPECT_EQ(order,
              QStringList({"Label3", "Frame1", "CmdLotto649", "Frame2", "CmdPrint", "CmdQuit"}));
}

TEST_F(Form1Test, TextsAtStart) {
    EXPECT_EQ(m_form.windowTitle(), "Quorvane");
    const std::vector<std::pair<QString, QString>> texts{
        {"Label3", "Pick some winners!!"},
        {"CmdLotto649", "Generate Lotto 649 Numbers"},
        {"CmdSuper7", "Generate Super 7 Numbers"},
        {"CmdPrint", "Print these Lucky Numbers"},
        {"CmdQuit", "Quit"},
    };
    // Labels and buttons both have a "text" property, so one loop serves both. A group box keeps
    // its caption in "title" and is checked apart.
    for (const auto& [name, text] : texts)
        EXPECT_EQ(Find(name)->property("text").toString(), text) << name.toStdString();
    EXPECT_EQ(Find<QGroupBox>("Frame1")->title(), "Lotto 649");
    EXPECT_EQ(Find<QGroupBox>("Frame2")->title(), "Super 7");
    for (const QString& text : BoardTexts("Label2", 6) + BoardTexts("Label4", 7))
        EXPECT_TRUE(text.isEmpty());
}

TEST_F(Form1Test, ColoursAndStyles) {
    const QColor navy(0, 0, 128), darkRed(192, 0, 0);
    // The colours are given as the window is shown.
    ShowActive();
    EXPECT_EQ(Find("Label3")->palette().color(QPalette::WindowText), darkRed);
    EXPECT_EQ(Find<QLabel>("Label3")->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(Find<QLabel>("Label3")->alignment(), Qt::AlignCenter);
    EXPECT_EQ(Find("Frame1")->palette().color(QPalette::WindowText), navy);
    EXPECT_EQ(Find("Frame2")->palette().color(QPalette::WindowText), navy);
    for (const QString& name : BoxNames("Label2", 6) + BoxNames("Label4", 7)) {
        auto* box = Find<QLabel>(name);
        EXPECT_EQ(box->palette().color(QPalette::WindowText), navy);
        EXPECT_EQ(box->frameShape(), QFrame::Box);
        EXPECT_EQ(box->frameShadow(), QFrame::Plain);
        EXPECT_EQ(box->lineWidth(), 1);
        EXPECT_EQ(box->alignment(), Qt::AlignCenter);
    }
}

TEST_F(Form1Test, FontsAskForTheDesignedFaceAndResolveToItOrAStandIn) {
    // The designed face comes first and its substitutes follow in order of preference, so the
    // search below finds the best one installed.
    const QStringList faces = QStringList{"MS Sans Serif"} + QFont::substitutes("MS Sans Serif");
    // The list always holds the designed face itself, so only a size of two or more proves that a
    // substitute was registered.
    ASSERT_GT(faces.size(), 1) << "no stand-ins registered";
    // The designed face where the machine has it, else the first stand-in it has.
    const auto installed = std::find_if(faces.begin(), faces.end(), [](const QString& face) {
        // The font database gives no styles for a family it does not have.
        return !QFontDatabase::styles(face).isEmpty();
    });
    // With none of the faces installed, the designed name is still the one expected.
    const QString asked = installed != faces.end() ? *installed : faces.first();

    GenerateBoth();
    EXPECT_EQ(m_form.font().family(), asked);
    EXPECT_EQ(m_form.font().pointSizeF(), 8.0);
    EXPECT_FALSE(m_form.font().bold());

    struct Designed {
        QStringList Names;
        double Points;
        bool Bold;
    };
    const std::vector<Designed> fonts{
        {{"Label3"}, 12, true},
        {BoxNames("Label2", 6) + BoxNames("Label4", 7), 18, true},
        {{"CmdLotto649", "CmdSuper7", "CmdPrint", "CmdQuit", "Frame1", "Frame2"}, 8, false},
    };
    for (const Designed& designed : fonts) {
        for (const QString& name : designed.Names) {
            const QFont font = Find(name)->font();
            EXPECT_EQ(font.family(), asked) << name.toStdString();
            EXPECT_EQ(font.bold(), designed.Bold) << name.toStdString();
            // Smaller only where the designed size would not have fitted.
            EXPECT_LE(font.pointSizeF(), designed.Points) << name.toStdString();
            // Shrinking stops at three quarters: 18 points may fall to 13.5, 12 to 9 and 8 to 6.
            EXPECT_GE(font.pointSizeF(), designed.Points * 0.75) << name.toStdString();
            // QFont::family() is the name asked for, while QFontInfo gives the face really used.
            // Without this check a fallback outside the list would go unnoticed.
            EXPECT_TRUE(faces.contains(QFontInfo(font).family(), Qt::CaseInsensitive))
                << name.toStdString() << " resolved to " << QFontInfo(font).family().toStdString();
        }
    }
}

TEST_F(Form1Test, NoTextIsClippedInTheResolvedFonts) {
    GenerateBoth();
    auto* banner = Find<QLabel>("Label3");
    // Tried with all the messages and not just the current one, because the next click may show
    // any of them in the same font.
    EXPECT_TRUE(FitsOneLine(banner->font(), AllBannerTexts(), banner->contentsRect().size()));

    // The last value is the highest number tried in that game's boxes. The first entry spells out
    // std::tuple so that the list's type can be deduced, and the second can then be plain braces.
    for (const auto& [array, count, last] : {std::tuple{"Label2", 6, 49}, {"Label4", 7, 47}}) {
        for (const QString& name : BoxNames(array, count)) {
            auto* box = Find<QLabel>(name);
            EXPECT_TRUE(FitsOneLine(box->font(), NumbersUpTo(last), box->contentsRect().size()))
                << name.toStdString();
        }
    }
    for (const char* name : {"CmdLotto649", "CmdSuper7", "CmdPrint", "CmdQuit"}) {
        auto* button = Find<QPushButton>(name);
        EXPECT_TRUE(FitsOneLine(button->font(), {button->text()}, ButtonTextRoom(*button))) << name;
    }
    for (const char* name : {"Frame1", "Frame2"}) {
        auto* frame = Find<QGroupBox>(name);
        // A title narrower than half the frame leaves room to spare beside it in the frame's top
        // line.
        EXPECT_LT(QFontMetrics(frame->font()).horizontalAdvance(frame->title()), frame->width() / 2)
            << name;
    }

    // Every item of the bar is on the bar itself, none pushed into an overflow.
    QMenuBar* bar = m_form.menuBar();
    for (QAction* action : bar->actions()) {
        const QRect place = bar->actionGeometry(action);
        EXPECT_TRUE(bar->rect().contains(place)) << action->text().toStdString();
        // The & marks the access key and is not drawn, so it is taken out of a copy before
        // measuring.
        const QString shown = QString(action->text()).remove('&');
        EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(shown), place.width());
    }
    for (QMenu* menu : {Find<QMenu>("file"), Find<QMenu>("help")}) {
        for (QAction* action : menu->actions()) {
            const QString shown = QString(action->text()).remove('&');
            EXPECT_LE(QFontMetrics(menu->font()).horizontalAdvance(shown),
                      menu->actionGeometry(action).width());
        }
    }
}

TEST_F(Form1Test, MenuTreeWithAccessKeysAndNoShortcuts) {
    QMenuBar* bar = m_form.menuBar();
    const QList<QAction*> top = bar->actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), "&File");
    EXPECT_EQ(top[0]->menu(), Find<QMenu>("file"));
    EXPECT_EQ(top[1]->text(), "&Help");
    EXPECT_EQ(top[1]->menu(), Find<QMenu>("help"));
    // About sits on the bar as a plain action with no menu, which is why a click runs it without
    // opening anything.
    EXPECT_EQ(top[2], Find<QAction>("about"));
    EXPECT_EQ(top[2]->text(), "&About");
    EXPECT_EQ(top[2]->menu(), nullptr);

    const QList<QAction*> file = Find<QMenu>("file")->actions();
    const QList<QAction*> help = Find<QMenu>("help")->actions();
    ASSERT_EQ(file.size(), 1);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(file[0], Find<QAction>("quit"));
    EXPECT_EQ(file[0]->text(), "&Quit");
    EXPECT_EQ(help[0], Find<QAction>("contents"));
    EXPECT_EQ(help[0]->text(), "&Contents");
    // Access keys come from the & in the text and leave shortcut() empty, so Alt+A can work while
    // this holds.
    for (QAction* action : top + file + help) {
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
        EXPECT_TRUE(action->isEnabled() && action->isVisible() && !action->isCheckable());
    }
}

TEST_F(Form1Test, AboutRunsAtOnceFromOneClickOrAltA) {
    ShowActive();
    QSignalSpy about(Find<QAction>("about"), &QAction::triggered);
    QMenuBar* bar = m_form.menuBar();
    // A menu bar item is not a widget of its own, so the click goes to the bar at the centre of
    // the item's rectangle.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(Find<QAction>("about")).center());
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Sent to the form and not to the bar, as a user's key would arrive. The count goes from 1 to
    // 2, so one press triggers About once.
    QTest::keyClick(&m_form, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(about.count(), 2);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(Form1Test, AltHThenCOpensHelpContents) {
    ShowActive();
    QSignalSpy contents(Find<QAction>("contents"), &QAction::triggered);
    QTest::keyClick(&m_form, Qt::Key_H, Qt::AltModifier);
    // Must hold before the next key is sent, since that key goes to the open popup and there would
    // be no widget to receive it.
    ASSERT_EQ(QApplication::activePopupWidget(), Find<QMenu>("help"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
    EXPECT_EQ(contents.count(), 1);
}

TEST_F(Form1Test, FocusStartsOnLotto649AndTabVisitsTheButtonsInOrder) {
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), Find("CmdLotto649"));
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        // The key goes to whichever button has the focus now, so the four presses walk the full
        // circle and end on CmdLotto649 again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"CmdSuper7", "CmdPrint", "CmdQuit", "CmdLotto649"}));
    for (QPushButton* button : m_form.findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault())
            << button->objectName().toStdString();
}

// Drawn as at start, then as it would be had no key moved the focus yet: the
// focus ring is the difference, so it shows before the first key.
TEST_F(Form1Test, TheFirstButtonShowsItsFocusRingFromTheStart) {
    ShowActive();
    auto* first = Find<QPushButton>("CmdLotto649");
    // Without focus neither picture would have a ring, and the comparison would say nothing about
    // it.
    ASSERT_TRUE(first->hasFocus());
    const QImage atStart = first->grab().toImage();
    // Clearing this attribute puts the window in the state before any keyboard focus change. The
    // first picture must be taken before it.
    m_form.setAttribute(Qt::WA_KeyboardFocusChange, false);
    EXPECT_NE(first->grab().toImage(), atStart);
}

TEST_F(Form1Test, FixedSizeWithMinimiseAndCloseButNoMaximise) {
    // Equal limits leave no other size to drag the window to.
    EXPECT_EQ(m_form.minimumSize(), m_form.maximumSize());
    const Qt::WindowFlags flags = m_form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(Form1Test, NumberBoxesTellScreenReadersTheirGameAndPlace) {
    // The accessible name is compared with the box's number below, so both games need a set on
    // show first.
    Find<QPushButton>("CmdLotto649")->click();
    Find<QPushButton>("CmdSuper7")->click();
    for (const auto& [array, count, game] :
         {std::tuple{"Label2", 6, "Lotto 649"}, {"Label4", 7, "Super 7"}}) {
        for (int i = 0; i < count; ++i) {
            auto* box = Find<QLabel>(Form1::BoxName(array, i));
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(reader, nullptr);
            // Places are counted from 1 for the listener: box 0 of Label4 is described as "Super
            // 7, number 1".
            EXPECT_EQ(reader->text(QAccessible::Description),
                      QString("%1, number %2").arg(game).arg(i + 1));
            EXPECT_EQ(reader->text(QAccessible::Name), box->text());
        }
    }
}

// One game with the label array it fills, and the other game's array and box count, which a click
// must leave empty.
struct GameCase {
    const GameSpec* Game;
    const char* Array;
    const char* OtherArray;
    int OtherCount;
};

// Runs its tests once for each GameCase, with everything Form1Test offers.
class GenerateTest : public Form1Test, public ::testing::WithParamInterface<GameCase> {};

TEST_P(GenerateTest, AClickShowsASortedSetLogsItOnceAndCheersLeavingTheOtherGame) {
    const GameCase& c = GetParam();
    QTest::mouseClick(Find(QString::fromUtf8(c.Game->GenerateButton.data())), Qt::LeftButton);

    std::vector<int> numbers;
    // Filled with the texts read from the screen, so the log entry expected below is built from
    // what the user saw and not from the form's own data.
    MemoryBoard shown(c.Game->BoxCount);
    for (int i = 0; i < c.Game->BoxCount; ++i) {
        const QString text = Find<QLabel>(Form1::BoxName(c.Array, i))->text();
        shown.SetBoxText(i, text.toStdString());
        numbers.push_back(text.toInt());
        // Turning the number back into text catches what toInt() lets through: "07" would give 7
        // and then "7", and an empty box would give "0".
        EXPECT_EQ(QString::number(numbers.back()), text);
    }
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // A set drops repeats, so equal sizes mean that no number was drawn twice.
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
    // With the order checked above, the first and last numbers bound the rest.
    EXPECT_GE(numbers.front(), 1);
    EXPECT_LE(numbers.back(), c.Game->RangeMax);

    for (const QString& text : BoardTexts(c.OtherArray, c.OtherCount))
        EXPECT_TRUE(text.isEmpty());
    // The whole log is compared with a single entry, so a second append from one click would fail
    // here.
    EXPECT_EQ(LogText(), WinnersEntry(*c.Game, shown));
    const std::string banner = Find<QLabel>("Label3")->text().toStdString();
    EXPECT_NE(std::find(LuckyMessages.begin(), LuckyMessages.end(), banner), LuckyMessages.end());
}

INSTANTIATE_TEST_SUITE_P(Games, GenerateTest,
                         ::testing::Values(GameCase{&kLotto649, "Label2", "Label4", 7},
                                           GameCase{&kSuper7, "Label4", "Label2", 6}),
                         [](const auto& info) {
                             // Becomes the last part of the test's name. Comparing addresses is
                             // enough because the cases point at the two game constants
                             // themselves.
                             return info.param.Game == &kLotto649 ? "Lotto649" : "Super7";
                         });

TEST_F(Form1Test, AFailedAppendWarnsOnceWhenTheSetIsShownThenOnlyOnStandardErrorUntilOneWorks) {
    // print.txt a folder beside the program: no entry can go in.
    const std::filesystem::path log = m_programFolder / "print.txt";
    QStringList boardAtBox;
    QString bannerAtBox;
    // Runs while a warning is up and overwrites the copies each time, so after the loop they hold
    // what stood behind the last warning.
    m_messageBox.WhenShown = [&] {
        boardAtBox = BoardTexts("Label2", 6) + BoardTexts("Label4", 7);
        bannerAtBox = Find<QLabel>("Label3")->text();
    };
    struct Step {
        const char* button;
        bool blocked;      // print.txt is a folder
        std::size_t boxes; // warnings shown so far
    };
    // Expected warnings run 1, 1, 1, 1, 2: failures in a row share one warning across both games,
    // and the append that works in the fourth step lets the fifth warn again.
    const Step steps[] = {
        {"CmdLotto649", true, 1}, // warned
        {"CmdLotto649", true, 1}, // the same failure again: standard error only
        {"CmdSuper7", true, 1},   {"CmdLotto649", false, 1}, // an append works
        {"CmdSuper7", true, 2},                              // so the next failure warns again
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button + std::string(step.blocked ? " blocked" : " free"));
        // Clears what the step before left, an empty folder or the file an append made, so each
        // step starts from its own condition.
        std::filesystem::remove(log);
        if (step.blocked)
            std::filesystem::create_directory(log);
        // What the box must not come up over: the banner and boxes before the click.
        Find<QLabel>("Label3")->setText("before the click");
        // Matches the boxes of both games but not Label3, which has just been given its own text.
        for (QLabel* box : m_form.findChildren<QLabel*>(QRegularExpression("^Label[24]_")))
            box->clear();
        ::testing::internal::CaptureStderr();
        Find<QPushButton>(step.button)->click();
        const std::string error = ::testing::internal::GetCapturedStderr();
        // Standard error gets a line for every blocked step, including the second and third, where
        // no new box appears.
        EXPECT_EQ(error, step.blocked
                             ? "quorvane: cannot append to " + log.string() + ": Is a directory\n"
                             : "");
        ASSERT_EQ(m_messageBox.Calls.size(), step.boxes);
    }

    // The first warning stands for the wording, parent and icon; the second is used only for its
    // timing.
    const auto& box = m_messageBox.Calls.front();
    EXPECT_EQ(box.Parent, &m_form);
    EXPECT_EQ(box.Icon, MessageIcon::Warning);
    EXPECT_EQ(box.Title, "Winners log not saved");
    EXPECT_EQ(box.Text, QString("The numbers could not be added to the winners log:\n%1\n\n"
                                "Reason: it is a folder.\n\nThe numbers are still on screen.")
                            .arg(QString::fromStdString(log.string())));
    // Placed clear of both boards.
    const auto onScreen = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint()), widget->size());
    };
    // For rectangles | gives the smallest one holding both, so the gap between the frames is kept
    // clear too: by the design, from 600 down to 2880 + 1935 = 4815 twips.
    EXPECT_EQ(box.KeepClear, onScreen(Find("Frame1")) | onScreen(Find("Frame2")));
    // The last box came up over the new set and its lucky message.
    EXPECT_EQ(boardAtBox, BoardTexts("Label2", 6) + BoardTexts("Label4", 7));
    // The last step clicked CmdSuper7, so its boxes must be filled. Without this line two empty
    // boards would also compare equal.
    EXPECT_FALSE(BoardTexts("Label4", 7).back().isEmpty());
    const std::string banner = bannerAtBox.toStdString();
    EXPECT_NE(std::find(LuckyMessages.begin(), LuckyMessages.end(), banner), LuckyMessages.end());
}

// Wherever the main window stands, the real warning box comes up on the
// screen and over none of the numbers it says are still shown.
TEST_F(Form1Test, TheWarningBoxCoversNoNumberBoxAndStaysOnTheScreen) {
    std::filesystem::create_directory(m_programFolder / "print.txt");
    // A real box is used here in place of the recorder, as its size and position on the screen are
    // what is tested.
    QtMessageBox messages;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = m_form.frameGeometry().size();
    // Top left, centre, bottom right and top right. QRect's right and bottom are the last pixels
    // inside, hence the added 1: on a screen from 0 to 1919 a window 400 wide goes to 1520 and
    // ends at 1919.
    const QPoint corners[] = {
        screen.topLeft(),
        screen.center() - QPoint(size.width(), size.height()) / 2,
        screen.bottomRight() - QPoint(size.width(), size.height()) + QPoint(1, 1),
        QPoint(screen.right() - size.width() + 1, screen.top()),
    };
    for (const QPoint corner : corners) {
        SCOPED_TRACE(::testing::Message() << corner.x() << "," << corner.y());
        // A new form for each place is expected to warn on its first failure, even though the log
        // object is shared with the earlier ones.
        Form1 form(Form1Services{m_random, m_log, messages, m_end, m_about, m_help, m_print});
        form.move(corner);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QRect boxFrame;
        // Must be in place before the click, which does not return while the modal box is open.
        // The frame is read before accept() closes the box.
        ModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
            boxFrame = box.frameGeometry();
            box.accept();
        });
        ::testing::internal::CaptureStderr();
        form.findChild<QPushButton*>("CmdLotto649")->click();
        ::testing::internal::GetCapturedStderr();
        // Makes sure boxFrame was filled in before it is judged, and that a single box came up.
        ASSERT_EQ(answer.Count(), 1);
        EXPECT_TRUE(screen.contains(boxFrame)) << boxFrame.x() << "," << boxFrame.y() << " "
                                               << boxFrame.width() << "x" << boxFrame.height();
        for (const QLabel* number : form.findChildren<QLabel*>(QRegularExpression("^Label[24]_")))
            EXPECT_FALSE(boxFrame.intersects(QRect(number->mapToGlobal(QPoint()), number->size())))
                << number->objectName().toStdString();
    }
}

// In French on screen, in English on standard error, whatever the C library
// would say in the user's language.
TEST_F(Form1Test, TheWarningSaysItsReasonInTheWindowsLanguageAndInEnglishOnStandardError) {
    // The form already exists when the translation is loaded, so the warning has to be translated
    // when it is made and not when the form is built.
    const Translations french(QLocale("fr_CA"));
    std::filesystem::create_directory(m_programFolder / "print.txt");

    std::string error;
    {
        // The inner scope limits the changed locale to the click; error is declared outside so
        // that the captured text outlives it.
        LocaleSetting locale({{"LANGUAGE", "fr"}});
        locale.CLibrary(LC_MESSAGES, "C.UTF-8");
        ::testing::internal::CaptureStderr();
        Find<QPushButton>("CmdLotto649")->click();
        error = ::testing::internal::GetCapturedStderr();
    }

    EXPECT_EQ(error, "quorvane: cannot append to " + (m_programFolder / "print.txt").string() +
                         ": Is a directory\n");
    ASSERT_EQ(m_messageBox.Calls.size(), 1u);
    const QString text = m_messageBox.Calls[0].Text;
    // French sets a no-break space before the colon, and an ordinary space there would not match.
    EXPECT_TRUE(text.contains(QString::fromUtf8("Cause\u00a0: c’est un dossier.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("numéros\u00a0:\n") +
                              QString::fromStdString((m_programFolder / "print.txt").string())))
        << text.toStdString();
}

// The reasons a desktop user meets, each a clause of its own in French; any
// other in the C library's words.
TEST(SystemReason, SaysTheCommonReasonsAsClausesInTheLanguage) {
    EXPECT_EQ(SystemReason(EISDIR), "it is a folder");
    EXPECT_EQ(SystemReason(ENOSPC), "the disk is full");
    // EXDEV has no clause of its own, so the C library's text is expected, decoded from the
    // locale's encoding.
    EXPECT_EQ(SystemReason(EXDEV), QString::fromLocal8Bit(std::strerror(EXDEV)));
    const Translations french(QLocale("fr_CA"));
    for (const int error : {EISDIR, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EFBIG, ENOENT, ENOTDIR,
                            ELOOP, ENAMETOOLONG, EMFILE, EIO, EINTR}) {
        const QString french = SystemReason(error);
        // The clause is set between "Reason: " and a full stop, so it must bring neither a capital
        // nor a stop of its own. The test for empty comes first because front() needs a character.
        EXPECT_FALSE(french.isEmpty() || french.endsWith('.') || french.front().isUpper())
            << error << " " << french.toStdString();
    }
    EXPECT_EQ(SystemReason(EISDIR), QString::fromUtf8("c’est un dossier"));
}

TEST_F(Form1Test, QuitButtonShowsTheFarewellThenRemovesTheLogThenEnds) {
    Find<QPushButton>("CmdLotto649")->click();
    // Without a log at this point, finding none at the end would not prove that quitting removed
    // it.
    ASSERT_TRUE(LogExists());
    QTest::mouseClick(Find("CmdQuit"), Qt::LeftButton);

    // A failed ASSERT inside a helper leaves only the helper. This wrapper ends the test as well,
    // before Calls[0] is read below.
    ASSERT_NO_FATAL_FAILURE(ExpectTheQuitSequence());
    EXPECT_EQ(m_messageBox.Calls[0].Parent, &m_form);
}

TEST_F(Form1Test, FileQuitRunsTheSameSequenceFromTheKeyboard) {
    Find<QPushButton>("CmdSuper7")->click();
    ShowActive();
    // Alt+F opens the File menu, and Q then picks Quit inside the popup, where the key has to be
    // sent.
    QTest::keyClick(&m_form, Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), Find<QMenu>("file"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Q);

    ASSERT_NO_FATAL_FAILURE(ExpectTheQuitSequence());
}

TEST_F(Form1Test, ClosingFromTheTitleBarRunsNothingAndKeepsTheLog) {
    Find<QPushButton>("CmdLotto649")->click();
    Find<QPushButton>("CmdSuper7")->click();
    const std::string logged = LogText();
    ShowActive();
    // close() sends the same close event as the title bar's button, and true means that the form
    // accepted it.
    EXPECT_TRUE(m_form.close());
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_TRUE(m_messageBox.Calls.empty());
    // An empty list means the end of the program was never asked for, unlike quitting, which
    // leaves one entry.
    EXPECT_TRUE(m_end.LogPresentAtEnd.empty());
    EXPECT_EQ(LogText(), logged);
}

TEST_F(Form1Test, TheProgramEndsOnlyOnceItsLastWindowHasClosed) {
    QWidget other; // as the About window would be
    other.show();
    ShowActive();
    bool runningWithOtherOpen = false;
    // Neither timer can fire before exec() starts the event loop. The form closes at once and the
    // other window about 50 ms later.
    QTimer::singleShot(0, &m_form, [&] { m_form.close(); });
    QTimer::singleShot(50, &other, [&] {
        // Reaching this line shows that the loop outlived the form's closing, and the flag records
        // that the other window was still open.
        runningWithOtherOpen = other.isVisible();
        other.close();
    });
    QTimer safety; // fails the test rather than hanging it
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safety.start(5000);

    // Returns 0 when closing the last window ends the loop, and 1 if the five-second timer had to.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(runningWithOtherOpen);
}

} // namespace
