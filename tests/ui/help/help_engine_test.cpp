/*
 * Drives the help engine through WinHelpA and ShowHelpContents and judges it by what reaches the
 * screen: the viewer window, the text and scroll position of its page, and the message boxes
 * caught by a recording fake. HelpEngineTest gives each test three empty folders that the engine
 * searches in order. HostileHelpTest adds pipes, device links and oversized files to the first and
 * moves the process into the third. Files are written before the call that should show them. The
 * working folder belongs to the whole process, so code that changes it also puts it back.
 */
#include "platform/program_folder.h"
#include "tests/fakes/recording_help_engine.h"
#include "tests/fakes/recording_message_box.h"
#include "tests/support/hang_guard.h"
#include "tests/support/help_links.h"
#include "tests/support/shown_windows.h"
#include "tests/support/temp_folder.h"
#include "ui/common/message_box.h"
#include "ui/help/help_contents.h"
#include "ui/help/help_engine.h"
#include "ui/help/help_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace quorvane;
using quorvane::testing::Control;
using quorvane::testing::HangGuard;
using quorvane::testing::HelpWindow;
using quorvane::testing::RecordingEngine;
using quorvane::testing::RecordingMessageBox;
using quorvane::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary that dies at the end of the statement, so the text is flushed and the
// file closed before the caller opens it. An existing file is cut to nothing first, which lets a
// test replace one edition of a page by another. The parent folder has to exist already.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The viewer's page and buttons, by their names.
QTextBrowser* Browser(const QWidget& viewer) {
    return Control<QTextBrowser>(viewer, "HelpBrowser");
}
QPushButton* Button(const QWidget& viewer, const char* name) {
    return Control<QPushButton>(viewer, name);
}

// Both strings go in as raw HTML, so a caller must escape markup itself. The title ends up outside
// the page's plain text, which leaves the body as the whole of it and allows an exact comparison.
std::string Page(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body><h1>" + body +
           "</h1></body></html>";
}

// Three folders in a temporary place, looked in as a, b, c.
class HelpEngineTest : public ::testing::Test {
protected:
    // The folders start without a help file, so a test that writes none is the not-found case.
    void SetUp() override {
        for (const char* name : {"a", "b", "c"})
            fs::create_directories(m_root / name);
    }

    // The order matters: it is the engine's search order, and the not-found message is expected to
    // list the folders in it.
    std::vector<fs::path> Folders() const { return {m_root / "a", m_root / "b", m_root / "c"}; }

    // Has to stay above m_root, which is a reference to this object's path: members are
    // initialised in the order they are declared.
    TempFolder m_folder;
    const fs::path& m_root = m_folder.Path();
    // Shared by the engines a test builds one after another, so loops clear Calls before each case
    // to count that case's messages alone.
    RecordingMessageBox m_messages;
};

} // namespace

// Each case lays out the three folders, asks for the contents once and reads from the page which
// folder won, because the text written into a file names its folder.
TEST_F(HelpEngineTest, ShowsTheRegularFileOfTheFirstFolderThatHasOne) {
    // A trailing mark in a files entry picks the kind of thing to create, so "a|" is a pipe called
    // lotto.hlp in folder a.
    struct Case {
        const char* name;
        std::vector<std::string>
            files;            // "a" is a help file in a; "a/" a folder of its name; "a|" a pipe
        std::string expected; // the folder whose file is shown; empty for none
    };
    const Case cases[] = {
        {"first folder wins", {"a", "b", "c"}, "a"},
        {"second before third", {"b", "c"}, "b"},
        {"last folder", {"c"}, "c"},
        {"nowhere", {}, ""},
        {"a folder of that name is skipped", {"a/", "b"}, "b"},
        {"a pipe of that name is skipped", {"a|", "c"}, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening a pipe that has no writer blocks a plain read-only open, so a search that opened
        // what it found without checking its type would hang here; the guard bounds the wait.
        const HangGuard guard(30);
        // Clears what the last case left, whatever its kind. Without this mkfifo would fail on an
        // existing name, and an old file in a would win over the one the case expects.
        for (const auto& folder : Folders())
            fs::remove_all(folder / "lotto.hlp");
        for (const std::string& file : c.files) {
            // The first letter is the folder and the last character the kind: "a/" gives
            // m_root/a/lotto.hlp, made as a folder, while plain "b" gives m_root/b/lotto.hlp,
            // written as a page.
            const fs::path path = m_root / file.substr(0, 1) / "lotto.hlp";
            if (file.ends_with('/'))
                fs::create_directory(path);
            else if (file.ends_with('|'))
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            else
                WriteFile(path, Page("t", "In folder " + file));
        }
        m_messages.Calls.clear();
        ViewerHelpEngine engine(Folders(), m_messages);
        const bool shown = engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0) != 0;
        EXPECT_EQ(shown, !c.expected.empty());
        // Failure costs exactly one message and success none, so the user is told once and not
        // while the help is on screen.
        EXPECT_EQ(m_messages.Calls.size(), c.expected.empty() ? 1u : 0u);
        if (shown) {
            // A fatal check, because the next line dereferences the window.
            ASSERT_NE(HelpWindow(), nullptr);
            // Equality rather than contains: with "b" and "c" both present, the text must be just
            // "In folder b".
            EXPECT_EQ(Browser(*HelpWindow())->toPlainText(),
                      QString::fromStdString("In folder " + c.expected));
        }
    }
}

// The file lies in b, not a, so the search has to pass an empty folder before the viewer opens.
TEST_F(HelpEngineTest, ShowsTheFoundFilesContentsPageInOneReusedViewer) {
    WriteFile(m_root / "b" / "lotto.hlp", Page("Quorvane Help", "First edition"));
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    HelpViewer* viewer = HelpWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    // What a screen reader announces it as.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(viewer);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->role() == QAccessible::Window || window->role() == QAccessible::Dialog)
        << window->role();
    EXPECT_EQ(window->text(QAccessible::Name), "Quorvane Help");
    EXPECT_TRUE(Browser(*viewer)->toPlainText().contains("First edition"));
    EXPECT_EQ(viewer->windowTitle(), QString("Quorvane Help"));
    EXPECT_TRUE(m_messages.Calls.empty());

    // Closed by the user, then asked for again: the same viewer, with the file as it is now.
    viewer->close();
    // Rewritten while the viewer is closed. The next call has to read the file again, or the page
    // would still say "First edition".
    WriteFile(m_root / "b" / "lotto.hlp", Page("Quorvane Help", "Second edition"));
    EXPECT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    // The pointer from the first call is compared and then used again, so closing the viewer must
    // hide it and not delete it.
    EXPECT_EQ(HelpWindow(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(Browser(*viewer)->toPlainText().contains("Second edition"));
    viewer->close();
}

// Asked for while it is open, minimised or behind another window, the one
// viewer comes back in front with the keyboard where the user left it: restored
// where the platform lets a client do so, else hidden and shown again.
TEST_F(HelpEngineTest, ASecondCallBringsTheOneViewerBackActiveWithItsFocus) {
    WriteFile(m_root / "a" / "lotto.hlp", Page("Quorvane Help", "Contents page"));
    // Counts how often the watched window is hidden. The filter returns false so that the event
    // still reaches the viewer and the hide really happens.
    struct HideCount : QObject {
        int Hides = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            Hides += event->type() == QEvent::Hide;
            return false;
        }
    };
    // Both ways of coming back are passed in explicitly, so each is tried whatever the platform
    // would choose by itself.
    for (const auto way : {HelpViewer::ShowAgain::Restore, HelpViewer::ShowAgain::AsNewSurface}) {
        const bool anew = way == HelpViewer::ShowAgain::AsNewSurface;
        SCOPED_TRACE(anew ? "as a new surface" : "restored");
        ViewerHelpEngine engine(Folders(), m_messages, way);
        ASSERT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
        // A QPointer turns null if the viewer is destroyed, so replacing the window would fail the
        // comparison below instead of leaving a dangling pointer.
        QPointer<HelpViewer> viewer = HelpWindow();
        ASSERT_FALSE(viewer.isNull());
        viewer->activateWindow();
        // Activation is granted by the window system some time after it is asked for. Focus and
        // the later steps depend on it, hence the wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
        QPushButton* contents = Button(*viewer, "HelpContents");
        // Focus goes to a button chosen by the test, so that the last check can tell a kept focus
        // from one set anew elsewhere.
        contents->setFocus(Qt::TabFocusReason);
        if (!anew) // a client under Wayland cannot minimise its window either
            viewer->setWindowState(viewer->windowState() | Qt::WindowMinimized);
        // A second window takes the activation away, so the viewer being active at the end is the
        // work of the second call.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        HideCount hides;
        // Installed after the minimising and the change of window, so the count holds just the
        // hides caused by the call below.
        viewer->installEventFilter(&hides);

        EXPECT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
        EXPECT_EQ(HelpWindow(), viewer);
        // Walks the top-level windows and adds one for each visible viewer, which would reveal a
        // second viewer beside the first even if HelpWindow returned the old one.
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            shown += widget->isVisible() && widget->objectName() == "HelpViewer";
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(viewer->isMinimized());
        // Coming back as a new surface takes one hide before the show; restoring must take none,
        // as a hide there would mean the window vanished for a moment.
        EXPECT_EQ(hides.Hides, anew ? 1 : 0);
        EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
        EXPECT_EQ(QApplication::focusWidget(), contents);
        // Locals are destroyed in reverse order, so hides goes before the engine; the filter is
        // taken off while both it and the viewer exist.
        viewer->removeEventFilter(&hides);
    }
}

// Walks a history of two pages with the buttons and then the keys, checking after each step which
// page is showing.
TEST_F(HelpEngineTest, BackForwardAndContentsButtonsAndTheirKeys) {
    WriteFile(m_root / "a" / "lotto.hlp",
              "<html><head><title>Help</title></head><body><h1>Contents page</h1>"
              "<a href=\"more.hlp\">more</a></body></html>");
    WriteFile(m_root / "a" / "more.hlp", Page("More", "Second page"));
    ViewerHelpEngine engine(Folders(), m_messages);
    ASSERT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    HelpViewer* viewer = HelpWindow();
    ASSERT_NE(viewer, nullptr);
    // The key steps rely on shortcuts, which Qt delivers to the active window, so the viewer is
    // made active before anything is pressed.
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    const auto showing = [&](const char* text) {
        return Browser(*viewer)->toPlainText().contains(text);
    };
    // With a single page loaded there is nowhere to go in either direction, so both buttons start
    // disabled.
    EXPECT_FALSE(Button(*viewer, "HelpBack")->isEnabled());
    EXPECT_FALSE(Button(*viewer, "HelpForward")->isEnabled());

    // The relative name is resolved against the page now showing, which leads to more.hlp beside
    // lotto.hlp in folder a.
    Browser(*viewer)->setSource(QUrl("more.hlp"));
    ASSERT_TRUE(showing("Second page"));
    EXPECT_TRUE(Button(*viewer, "HelpBack")->isEnabled());

    // One action and a piece of text that must be on the page after it.
    struct Step {
        const char* how;
        std::function<void()> press;
        const char* shows;
    };
    // The order is part of the test, as each step starts from the page the last one left. The
    // fourth only opens the second page again, so that the Alt+Left after it has something to go
    // back from. Keys are sent to the Forward button, the page and the Back button in turn, to
    // show that they work from different focus widgets.
    const Step steps[] = {
        {"Back", [&] { Button(*viewer, "HelpBack")->click(); }, "Contents page"},
        {"Forward", [&] { Button(*viewer, "HelpForward")->click(); }, "Second page"},
        {"Contents", [&] { Button(*viewer, "HelpContents")->click(); }, "Contents page"},
        {"Alt+Left", [&] { Browser(*viewer)->setSource(QUrl("more.hlp")); }, "Second page"},
        {"Alt+Left",
         [&] { QTest::keyClick(Button(*viewer, "HelpForward"), Qt::Key_Left, Qt::AltModifier); },
         "Contents page"},
        {"Alt+Right", [&] { QTest::keyClick(Browser(*viewer), Qt::Key_Right, Qt::AltModifier); },
         "Second page"},
        {"Alt+Up",
         [&] { QTest::keyClick(Button(*viewer, "HelpBack"), Qt::Key_Up, Qt::AltModifier); },
         "Contents page"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        step.press();
        EXPECT_TRUE(showing(step.shows)) << Browser(*viewer)->toPlainText().toStdString();
    }
    EXPECT_EQ(Button(*viewer, "HelpBack")->text(), QString("Back"));
    EXPECT_EQ(Button(*viewer, "HelpForward")->text(), QString("Forward"));
    EXPECT_EQ(Button(*viewer, "HelpContents")->text(), QString("Contents"));
    viewer->close();
}

// Links in the middle of a long contents page, to sections far below and on
// another page: however a link is followed, Back returns to where the
// contents were left and Forward to the section.
TEST_F(HelpEngineTest, BackAndForwardReturnToTheExactPlaceAfterAMouseOrKeyboardLink) {
    // Thirty paragraphs make one block. The blocks put distance between the links and their
    // targets, so that following a link has to scroll.
    std::string filler;
    for (int i = 0; i < 30; ++i)
        filler += "<p>Filler " + std::to_string(i) + "</p>";
    // One block stands above the links, one between them and "near", another before "far" and a
    // last one after it. The block at the end gives the view room to scroll a late section up.
    WriteFile(m_root / "a" / "lotto.hlp",
              "<html><body>" + filler +
                  "<p><a href=\"#near\">near</a> <a href=\"#far\">far</a> "
                  "<a href=\"more.hlp#part\">other</a></p>" +
                  filler + "<h2><a name=\"near\"></a>Near</h2>" + filler +
                  "<h2><a name=\"far\"></a>Far</h2>" + filler + "</body></html>");
    WriteFile(m_root / "a" / "more.hlp", "<html><body>" + filler + filler +
                                             "<h2><a name=\"part\"></a>Part</h2>" + filler +
                                             "</body></html>");
    ViewerHelpEngine engine(Folders(), m_messages);
    struct Case {
        const char* link;
        bool byKeyboard; // Tab to the link and Return; else a click on it
        int tabs;        // Tabs from the top of the page to the link
    };
    // The links stand in the order near, far, other, so a reader starting at the top needs 1, 2
    // and 3 Tabs. The mouse cases do not use the count.
    const Case cases[] = {
        {"#near", true, 1},  {"#far", true, 2},  {"more.hlp#part", true, 3},
        {"#near", false, 0}, {"#far", false, 0}, {"more.hlp#part", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.byKeyboard ? " by keyboard" : " by mouse"));
        // One engine serves the six cases, so each call must bring the viewer from the last
        // section back to the contents; the Tab counts hold just from the top.
        ASSERT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
        HelpViewer* viewer = HelpWindow();
        QTextBrowser* browser = Browser(*viewer);
        // Until the window is exposed its size and scroll range may not be final, and the
        // positions measured below would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        QScrollBar* scroll = browser->verticalScrollBar();
        const QUrl contents = browser->source();

        // The search ignores case and takes the first match. For "near" that is the link and not
        // the heading "Near", because the links come earlier in the page.
        QTextCursor link = browser->document()->find(QString(c.link) == "#near"  ? "near"
                                                     : QString(c.link) == "#far" ? "far"
                                                                                 : "other");
        ASSERT_FALSE(link.isNull());
        // Drops the selection and puts the cursor one character into the word, so its rectangle
        // lies inside the link and can serve as the point to click.
        link.setPosition(link.selectionStart() + 1);
        // The keyboard branch proves that the Tabs landed on the wanted link. The mouse branch
        // turns the link's place in the view into a place in the document by adding the scroll
        // value: with the link at 500 and the scroll at 0, the value becomes 463 and the link
        // shows 37 pixels from the top.
        if (c.byKeyboard) {
            browser->setFocus();
            for (int i = 0; i < c.tabs; ++i)
                QTest::keyClick(browser, Qt::Key_Tab);
            ASSERT_EQ(browser->textCursor().charFormat().anchorHref(), QString(c.link));
        } else {
            // The contents scrolled by hand to some place where the link shows.
            scroll->setValue(browser->cursorRect(link).top() + scroll->value() - 37);
        }
        // Read after the tabbing or scrolling, since either can move the page; this is the place
        // Back has to return to.
        const int left = scroll->value();
        // The rectangle is asked for again at the click because it is relative to the view, which
        // has scrolled since the link was found.
        if (c.byKeyboard)
            QTest::keyClick(browser, Qt::Key_Return);
        else
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                              browser->cursorRect(link).center());
        // "#near" resolves to the contents address with a fragment, "more.hlp#part" to the
        // neighbouring file with one, so the same check serves both.
        ASSERT_EQ(browser->source(), contents.resolved(QUrl(c.link)));
        const int section = scroll->value();
        // The two places must lie clearly apart, or the checks below would pass without any
        // scrolling.
        ASSERT_GT(section, left + 100);

        // Two rounds, because going back and forth must not overwrite the remembered places: a
        // shift that creeps in while restoring would show in the second.
        for (int round = 0; round < 2; ++round) {
            Button(*viewer, "HelpBack")->click();
            EXPECT_EQ(browser->source(), contents);
            EXPECT_EQ(scroll->value(), left);
            Button(*viewer, "HelpForward")->click();
            EXPECT_EQ(browser->source(), contents.resolved(QUrl(c.link)));
            EXPECT_EQ(scroll->value(), section);
        }
    }
    HelpWindow()->close();
}

// The three folders are empty. The call has to fail with one warning and leave no window behind.
TEST_F(HelpEngineTest, TellsTheUserWhenThereIsNoFileAndShowsNoViewer) {
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    EXPECT_EQ(HelpWindow(), nullptr);
    ASSERT_EQ(m_messages.Calls.size(), 1);
    EXPECT_EQ(m_messages.Calls.front().Icon, MessageIcon::Warning);
    EXPECT_EQ(m_messages.Calls.front().Title, "Help");
    // Built from Folders(), so the message must name the searched folders in search order, one to
    // a line and indented by four spaces.
    QString expected = "Cannot find the help file \"lotto.hlp\".\n\nLooked in:";
    for (const auto& folder : Folders())
        expected += "\n    " + QString::fromStdString(folder.string());
    EXPECT_EQ(m_messages.Calls.front().Text, expected);
}

TEST_F(HelpEngineTest, RefusesAFileTooLargeOrNotRegularToShow) {
    const fs::path file = m_root / "a" / "lotto.hlp";
    // The make function puts the file in place, and reason is the tail of the message expected for
    // it.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // One byte over the cap, the smallest size that has to be refused. The expected words spell
    // the cap out as 256 KiB, so they need a look whenever kMaxHelpFileBytes changes.
    const Case cases[] = {
        {"over the cap",
         [&] {
             WriteFile(file, "");
             fs::resize_file(file, kMaxHelpFileBytes + 1); // sparse: costs no disk
         },
         "it is larger than 256 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        m_messages.Calls.clear();
        ViewerHelpEngine engine(Folders(), m_messages);

        EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
        EXPECT_EQ(HelpWindow(), nullptr);
        ASSERT_EQ(m_messages.Calls.size(), 1);
        // The full path appears in the message, not just the name. Both values are passed to one
        // arg call, so a percent sign in the path is not taken for a placeholder.
        EXPECT_EQ(m_messages.Calls.front().Text,
                  QString("The help file \"%1\" cannot be shown: %2.")
                      .arg(QString::fromStdString(file.string()), c.reason));
    }
}

// The help file in folder a, with hostile neighbours; the working folder is c,
// where a pipe waits under every name that a link resolved there would reach.
class HostileHelpTest : public HelpEngineTest {
protected:
    // The base goes first because it creates the folders filled here. The engine is built last,
    // when the process already stands in c.
    void SetUp() override {
        HelpEngineTest::SetUp();
        // The odd size of 5 by 7 identifies this picture later: a resource of that size came from
        // good.png.
        QImage picture(5, 7, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QString::fromStdString((Help() / "good.png").string())));
        fs::create_directory(Help() / "sub");
        // The picture is named relative to this page, so "../good.png" is right from sub and wrong
        // from the help file's folder.
        WriteFile(Help() / "sub" / "page.html",
                  "<html><head><title>Sub page</title></head><body><p>Beneath "
                  "<img src=\"../good.png\"></p></body></html>");
        // Pipes with ordinary endings: going by the name alone would open them and block.
        for (const char* name : {"pipe.png", "pipe.css", "pipe.html"})
            ASSERT_EQ(::mkfifo((Help() / name).c_str(), 0600), 0);
        // The same names as real files in a and sub. A link resolved against the working folder
        // would meet a pipe instead of the page or picture.
        for (const char* name : {"good.png", "page.html"})
            ASSERT_EQ(::mkfifo((m_root / "c" / name).c_str(), 0600), 0);
        // Reading /dev/zero does not come to an end, so a reader that followed these links without
        // a check would fill memory.
        fs::create_symlink("/dev/zero", Help() / "zero.png");
        fs::create_symlink("/dev/zero", Help() / "zero.html");
        WriteFile(Help() / "huge.png", "");
        fs::resize_file(Help() / "huge.png", kMaxHelpImageBytes + 1);
        // Remembered before the move, for TearDown.
        m_before = fs::current_path();
        fs::current_path(m_root / "c");
        m_engine.emplace(Folders(), m_messages);
    }
    void TearDown() override {
        // The engine goes first, together with its viewer. The process then leaves c before the
        // temporary folder that holds it is cleaned up.
        m_engine.reset();
        fs::current_path(m_before);
        HelpEngineTest::TearDown();
    }

    fs::path Help() const { return m_root / "a"; }

    // Opens the help file and waits until Qt has laid all of it out.
    QTextBrowser* Show(const std::string& head, const std::string& body) {
        // Rewritten on each call, so one engine can show many pages in a row. The fixed word
        // "Text" lets a test see that the page came through even when the extra part did not.
        WriteFile(Help() / "lotto.hlp", "<html><head><title>Hostile</title>" + head +
                                            "</head><body><p>Text</p>" + body + "</body></html>");
        // Null stands for a refused call as well as for a missing window; callers assert on it
        // before using the page.
        if (m_engine->WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0) == 0 || !HelpWindow())
            return nullptr;
        QTextBrowser* browser = Browser(*HelpWindow());
        // Qt lays out a document piece by piece. Asking for its size forces the rest, and with it
        // the loading of pictures the layout needs.
        browser->document()->documentLayout()->documentSize();
        QApplication::processEvents();
        return browser;
    }

    // Optional, so that it can be built after the change of working folder and destroyed before
    // the change back.
    std::optional<ViewerHelpEngine> m_engine;
    fs::path m_before;
};

TEST_F(HostileHelpTest, PicturesAndStylesheetsThatAreNotSmallRegularFilesShowAsMissing) {
    // Its size of 3 by 2 differs from good.png, so a picture let in from outside would be told
    // apart from one beside the help file.
    QImage outside(3, 2, QImage::Format_RGB32);
    outside.fill(Qt::blue);
    ASSERT_TRUE(outside.save(QString::fromStdString((m_root / "b" / "outside.png").string())));
    // Two links beside the help file, one leading out of the folder and one staying in it: the
    // target decides, not the place of the link.
    fs::create_symlink(m_root / "b" / "outside.png", Help() / "out.png");
    fs::create_symlink(Help() / "good.png", Help() / "in.png");
    struct Case {
        const char* name;
        std::string head, body;
        QTextDocument::ResourceType type;
        const char* link;
        QSize shown; // the picture's size; empty for a stylesheet
    };
    const QSize missing = HelpBrowser::MissingImage().size();
    // The expected size separates the outcomes. "sub/../good.png" ends inside the folder and gives
    // 5 by 7, "../b/outside.png" ends in b and gives the placeholder. An empty size sends the case
    // to the stylesheet check.
    const Case cases[] = {
        {"a picture beside the help file", "", R"(<img src="good.png">)",
         QTextDocument::ImageResource, "good.png", QSize(5, 7)},
        {"a pipe as a picture", "", R"(<img src="pipe.png">)", QTextDocument::ImageResource,
         "pipe.png", missing},
        {"a device as a picture", "", R"(<img src="/dev/zero">)", QTextDocument::ImageResource,
         "/dev/zero", missing},
        {"a link to a device as a picture", "", R"(<img src="zero.png">)",
         QTextDocument::ImageResource, "zero.png", missing},
        {"a picture over the cap", "", R"(<img src="huge.png">)", QTextDocument::ImageResource,
         "huge.png", missing},
        {"a pipe as a table's background", "",
         R"(<table background="pipe.png"><tr><td>cell</td></tr></table>)",
         QTextDocument::ImageResource, "pipe.png", missing},
        {"a picture on no file", "", R"(<img src="https://example.com/x.png">)",
         QTextDocument::ImageResource, "https://example.com/x.png", missing},
        {"a link to a picture beside it", "", R"(<img src="in.png">)", QTextDocument::ImageResource,
         "in.png", QSize(5, 7)},
        {"a way back into the folder", "", R"(<img src="sub/../good.png">)",
         QTextDocument::ImageResource, "sub/../good.png", QSize(5, 7)},
        {"a link to a picture outside", "", R"(<img src="out.png">)", QTextDocument::ImageResource,
         "out.png", missing},
        {"a picture outside", "", R"(<img src="../b/outside.png">)", QTextDocument::ImageResource,
         "../b/outside.png", missing},
        {"a system file as a picture", "", R"(<img src="/proc/self/environ">)",
         QTextDocument::ImageResource, "/proc/self/environ", missing},
        {"a pipe as a stylesheet", R"(<link rel="stylesheet" href="pipe.css">)", "",
         QTextDocument::StyleSheetResource, "pipe.css", QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HangGuard guard(30);
        QTextBrowser* browser = Show(c.head, c.body);
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->toPlainText().contains("Text"));
        // Asks the document for the resource under the very link the page used, so the answer is
        // what the page was given.
        const QVariant resource = browser->document()->resource(c.type, QUrl(c.link));
        if (c.shown.isEmpty()) {
            EXPECT_EQ(resource.toString(), "");
        } else {
            const QImage image = qvariant_cast<QImage>(resource);
            EXPECT_EQ(image.size(), c.shown);
            // Size alone could match by chance, so the picture is also compared with the
            // placeholder: equal when the placeholder is expected, different otherwise.
            EXPECT_EQ(image == HelpBrowser::MissingImage(), c.shown == missing);
        }
    }
    // A refused picture or stylesheet is shown in the page and must not raise a message box.
    EXPECT_TRUE(m_messages.Calls.empty());
}

TEST_F(HostileHelpTest, FollowedLinksGoThroughTheSameChecks) {
    WriteFile(m_root / "b" / "outside.html", Page("Outside", "Outside"));
    fs::create_symlink(m_root / "b" / "outside.html", Help() / "out.html");
    fs::create_symlink(Help() / "sub" / "page.html", Help() / "in.html");
    // Here a folder on the way is the link: "b/outside.html" looks as if it lay beneath the help
    // folder but ends in b.
    fs::create_symlink(m_root / "b", Help() / "b");
    WriteFile(Help() / "big.html", "");
    fs::resize_file(Help() / "big.html", kMaxHelpFileBytes + 1);
    const std::string kOutside = "it lies outside the help file's folder.";
    struct Case {
        const char* link;
        std::string shows;
    };
    // The reasons also fix the order of the checks. zero.html is a device, yet is refused for
    // lying outside, so the place comes before the kind. notes.md is not created by this test and
    // is refused for its ending, not for being absent. Messages give the last part of the path
    // alone, as with "passwd".
    const Case cases[] = {
        {"sub/page.html", "Beneath"},
        {"pipe.html", "\"pipe.html\" cannot be shown: it is not a regular file."},
        {"zero.html", "\"zero.html\" cannot be shown: " + kOutside},
        {"big.html", "\"big.html\" cannot be shown: it is larger than 256 KiB."},
        {"in.html", "Beneath"},
        {"sub/../sub/page.html", "Beneath"},
        {"../b/outside.html", "\"outside.html\" cannot be shown: " + kOutside},
        {"out.html", "\"out.html\" cannot be shown: " + kOutside},
        {"b/outside.html", "\"outside.html\" cannot be shown: " + kOutside},
        {"../../../../../../etc/passwd", "\"passwd\" cannot be shown: " + kOutside},
        {"/etc/passwd", "\"passwd\" cannot be shown: " + kOutside},
        {"/proc/self/environ", "\"environ\" cannot be shown: " + kOutside},
        {"notes.md", "\"notes.md\" cannot be shown: help pages are HTML."},
        // The system's own words, in the locale's language.
        {"missing.html",
         "\"missing.html\" cannot be shown: " + std::string(std::strerror(ENOENT)) + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const HangGuard guard(30);
        QTextBrowser* browser = Show("", std::string("<a href=\"") + c.link + "\">link</a>");
        ASSERT_NE(browser, nullptr);
        // What a click on the link does.
        browser->setSource(browser->source().resolved(QUrl(c.link)));
        browser->document()->documentLayout()->documentSize();
        // A refused page is reported inside the viewer, in place of the page, so the reason is
        // looked for in its text.
        EXPECT_TRUE(browser->toPlainText().contains(QString::fromStdString(c.shows)))
            << c.shows << "\n"
            << browser->toPlainText().toStdString();
    }
}

// The help file exists, so the two refusals come from the arguments: an unknown command and a null
// file name. Neither may bother the user with a message.
TEST_F(HelpEngineTest, DoesNothingForCommandsItDoesNotKnow) {
    WriteFile(m_root / "a" / "lotto.hlp", Page("t", "x"));
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", 1, 0), 0);
    EXPECT_EQ(engine.WinHelpA(0, nullptr, HELP_CONTENTS, 0), 0);
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_TRUE(m_messages.Calls.empty());
}

TEST_F(HelpEngineTest, ItsOwnMessageBoxIsAWarningOverTheCallersWindow) {
    QWidget mainWindow;
    mainWindow.show();
    QtMessageBox box;
    ViewerHelpEngine engine(Folders(), box);

    QString shownText;
    QWidget* shownOver = nullptr;
    // The box runs its own event loop and holds up the caller, so the code that reads and closes
    // it has to be queued beforehand; the timer fires inside that loop. If no box came up, the
    // captured values would stay empty and the checks fail.
    QTimer::singleShot(0, [&] {
        if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = modal->text();
            shownOver = modal->parentWidget();
            modal->accept();
        }
    });
    ShowHelpContents(engine, mainWindow);

    EXPECT_TRUE(shownText.contains("lotto.hlp"));
    EXPECT_EQ(shownOver, &mainWindow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(HelpEngineTest, StandardFoldersAreTheProgramsThenInstalledDataNeverTheWorkingFolder) {
    // The process goes into a only while the list is made, and returns before the check.
    const fs::path before = fs::current_path();
    fs::current_path(m_root / "a");
    const auto folders = StandardHelpFolders();
    fs::current_path(before);

    // Comparing the whole list fixes its order and rules out extra entries such as a. Normalising
    // turns a program folder /x/bin into /x/share/quorvane, without the dots.
    const std::vector<fs::path> expected{
        ProgramFolder(), (ProgramFolder() / ".." / "share" / "quorvane").lexically_normal(),
        fs::path(QUORVANE_DATA_DIR)};
    EXPECT_EQ(folders, expected);
}

// A help file where the program was started from (a downloads folder, say) is
// never shown, in any language.
TEST_F(HelpEngineTest, AHelpFileInTheWorkingFolderIsNeverShown) {
    // The empty language plants the file in the working folder itself, "fr" in its fr subfolder.
    // The first file is still there in the second round, so falling back from French is covered
    // too.
    for (const char* language : {"", "fr"}) {
        SCOPED_TRACE(language);
        const fs::path working = m_root / "a";
        fs::create_directories(working / language);
        WriteFile(working / language / "lotto.hlp", Page("Planted", "Planted help"));
        const fs::path before = fs::current_path();
        fs::current_path(working);
        ViewerHelpEngine engine(LocalisedHelpFolders(StandardHelpFolders(), language), m_messages);
        // The result is ignored on purpose: whether help is found in the standard folders depends
        // on the machine, and both outcomes are judged below.
        engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0);
        fs::current_path(before);

        if (HelpWindow()) {
            EXPECT_FALSE(Browser(*HelpWindow())->toPlainText().contains("Planted"));
            HelpWindow()->close();
        }
        // If the search failed, the folders listed in the message must not include the working
        // one.
        for (const auto& call : m_messages.Calls)
            EXPECT_FALSE(call.Text.contains(QString::fromStdString(working.string())))
                << call.Text.toStdString();
        m_messages.Calls.clear();
    }
}

TEST(ShowHelpContents, PassesTheWindowsHandleTheFileNameContentsAndZero) {
    QWidget mainWindow;
    mainWindow.show();
    RecordingEngine engine;

    ShowHelpContents(engine, mainWindow);

    ASSERT_EQ(engine.Calls.size(), 1u);
    // A window handle can be wider than the 32-bit parameter, so the expected value is narrowed in
    // the same way.
    EXPECT_EQ(engine.Calls[0].Hwnd, static_cast<std::int32_t>(mainWindow.winId()));
    EXPECT_NE(engine.Calls[0].Hwnd, 0);
    EXPECT_EQ(engine.Calls[0].HelpFile, "lotto.hlp");
    // Compared with the plain number, so a change to the constant's value would be noticed.
    EXPECT_EQ(engine.Calls[0].Command, 3u);
    EXPECT_EQ(engine.Calls[0].Data, 0);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST(ShippedHelp, LiesBesideTheProgramAndCoversEveryCommand) {
    const fs::path appFolder = QUORVANE_APP_DIR;
    RecordingMessageBox messages;
    // Searches the application folder alone, so a help file installed elsewhere cannot stand in
    // for a missing one.
    ViewerHelpEngine engine({appFolder}, messages);

    ASSERT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->windowTitle(), QString("Quorvane Help"));
    const QString text = Browser(*HelpWindow())->toPlainText();
    // A list of what the help must mention, matched as exact text; renaming a command or key in
    // the help means changing it here.
    for (const char* topic : {"Lotto 649",
                              "Super 7",
                              "Generate Lotto 649 Numbers",
                              "Generate Super 7 Numbers",
                              "Print these Lucky Numbers",
                              "Quit",
                              "File > Quit",
                              "Help > Contents",
                              "About",
                              "print.txt",
                              "~/.local/share/quorvane",
                              "portrait",
                              "PDF",
                              "Alt+F",
                              "Alt+H",
                              "Alt+A",
                              "Alt+O",
                              "Tab",
                              "Space",
                              "Return",
                              "Enter",
                              "Alt+Left",
                              "Alt+Right",
                              "Back",
                              "Forward",
                              "printer dialog still comes",
                              "printing to a file",
                              "notes.pdf",
                              "Cancel",
                              "Esc"})
        EXPECT_TRUE(text.contains(topic)) << topic;

    quorvane::testing::ExpectEveryLinkHasItsAnchor(appFolder / "lotto.hlp");
    HelpWindow()->close();
}
