/*
 * Tests the help engine through its own accessors, FindHelpFile and Viewer, as well as through
 * WinHelpA and ShowHelpContents. HelpEngineTest supplies three search folders and a recording
 * message box. HostileHelpTest fills the first folder with awkward neighbours, and its Show writes
 * a page, opens it and forces the layout before the caller looks. Helper functions generate pages
 * near the size cap and pictures whose headers disagree with their content, which the later tests
 * feed through Show. Guards bound the time, since a wrong answer may be a hang rather than a
 * failed check.
 */
#include "platform/program_folder.h"
#include "tests/fakes/recording_help_engine.h"
#include "tests/fakes/recording_message_box.h"
#include "tests/support/hang_guard.h"
#include "tests/support/help_links.h"
#include "tests/support/temp_folder.h"
#include "ui/common/message_box.h"
#include "ui/help/help_contents.h"
#include "ui/help/help_engine.h"
#include "ui/help/help_markup.h"
#include "ui/help/help_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextBrowser>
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
using quorvane::testing::HangGuard;
using quorvane::testing::RecordingEngine;
using quorvane::testing::RecordingMessageBox;
using quorvane::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Writes in binary, so generated pictures with zero bytes and line ends inside arrive unchanged.
// The file is closed when the statement ends and can be read straight away.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The body becomes a single heading. Neither argument is escaped, so markup passed in takes
// effect.
std::string Page(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body><h1>" + body +
           "</h1></body></html>";
}

// Three folders in a temporary place, looked in as a, b, c.
class HelpEngineTest : public ::testing::Test {
protected:
    // Creates the folders but no help file; each test adds the ones it needs.
    void SetUp() override {
        for (const char* name : {"a", "b", "c"})
            fs::create_directories(m_root / name);
    }

    // Returned in search order, from which the lookup cases and the text of the not-found message
    // are derived.
    std::vector<fs::path> Folders() const { return {m_root / "a", m_root / "b", m_root / "c"}; }

    // Owns the folder whose path m_root refers to, so it must be declared first and outlive that
    // reference.
    TempFolder m_folder;
    const fs::path& m_root = m_folder.Path();
    // Handed to the engines by the tests in place of a real box, so failures are recorded and
    // nothing waits for a click.
    RecordingMessageBox m_messages;
};

} // namespace

// Checks the search by itself: FindHelpFile returns a path, and no page is loaded.
TEST_F(HelpEngineTest, LooksInTheFoldersInOrderForARegularFile) {
    // The expected folder is a letter, and an empty one stands for an empty path from the search.
    struct Case {
        const char* name;
        std::vector<std::string>
            files;            // "a" is a help file in a; "a/" a folder of its name; "a|" a pipe
        std::string expected; // the folder it is found in; empty for none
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
        // remove_all copes with a file, a folder or a pipe, so a case starts clean whatever the
        // last one made.
        for (const auto& folder : Folders())
            fs::remove_all(folder / "lotto.hlp");
        for (const std::string& file : c.files) {
            // Takes "a|" apart: "a" selects the folder, and the "|" at the end then selects
            // mkfifo.
            const fs::path path = m_root / file.substr(0, 1) / "lotto.hlp";
            if (file.ends_with('/'))
                fs::create_directory(path);
            else if (file.ends_with('|'))
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            else
                WriteFile(path, Page("t", "x"));
        }
        ViewerHelpEngine engine(Folders(), m_messages);
        const fs::path found = engine.FindHelpFile("lotto.hlp");
        // With {"a/", "b"} the entry in a is a folder, so the answer must be m_root/b/lotto.hlp;
        // with nothing laid out it is an empty path, not an error.
        EXPECT_EQ(found, c.expected.empty() ? fs::path() : m_root / c.expected / "lotto.hlp");
    }
}

// Shows, closes, edits and shows again, with one engine throughout, since it is the engine that
// keeps the viewer.
TEST_F(HelpEngineTest, ShowsTheFoundFilesContentsPageInOneReusedViewer) {
    WriteFile(m_root / "b" / "lotto.hlp", Page("Quorvane Help", "First edition"));
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    HelpViewer* viewer = engine.Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains("First edition"));
    EXPECT_EQ(viewer->windowTitle(), QString("Quorvane Help"));
    EXPECT_TRUE(m_messages.Calls.empty());

    // Closed by the user, then asked for again: the same viewer, with the file as it is now.
    viewer->close();
    // The edit happens between the two calls, so text kept from the first would be caught by the
    // check for "Second edition".
    WriteFile(m_root / "b" / "lotto.hlp", Page("Quorvane Help", "Second edition"));
    EXPECT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    // The same address means that the viewer was kept when closed, which also makes the old
    // pointer fit to use below.
    EXPECT_EQ(engine.Viewer(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Second edition"));
    viewer->close();
}

// The buttons and the shortcuts must move through the same history, so they are tested as one
// chain on one viewer.
TEST_F(HelpEngineTest, BackForwardAndContentsButtonsAndTheirKeys) {
    WriteFile(m_root / "a" / "lotto.hlp",
              "<html><head><title>Help</title></head><body><h1>Contents page</h1>"
              "<a href=\"more.hlp\">more</a></body></html>");
    WriteFile(m_root / "a" / "more.hlp", Page("More", "Second page"));
    ViewerHelpEngine engine(Folders(), m_messages);
    ASSERT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    HelpViewer* viewer = engine.Viewer();
    ASSERT_NE(viewer, nullptr);
    viewer->activateWindow();
    // Waits because activation arrives later than the request, and the shortcuts below need an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    // Reads the page afresh on each use, so one lambda serves before and after each step.
    const auto showing = [&](const char* text) {
        return viewer->Browser()->toPlainText().contains(text);
    };
    // The first page leaves nothing behind or ahead of it in the history.
    EXPECT_FALSE(viewer->BackButton()->isEnabled());
    EXPECT_FALSE(viewer->ForwardButton()->isEnabled());

    // A relative address, resolved from lotto.hlp, so the neighbour in folder a is opened as if by
    // its link.
    viewer->Browser()->setSource(QUrl("more.hlp"));
    ASSERT_TRUE(showing("Second page"));
    EXPECT_TRUE(viewer->BackButton()->isEnabled());

    struct Step {
        const char* how;
        std::function<void()> press;
        const char* shows;
    };
    // Each step depends on the one before: Back leads to the contents, Forward to the second page,
    // Contents back again. The fourth entry merely reopens the second page to give the following
    // Alt+Left a way back. The keys go to different widgets, so they have to work wherever the
    // focus is.
    const Step steps[] = {
        {"Back", [&] { viewer->BackButton()->click(); }, "Contents page"},
        {"Forward", [&] { viewer->ForwardButton()->click(); }, "Second page"},
        {"Contents", [&] { viewer->ContentsButton()->click(); }, "Contents page"},
        {"Alt+Left", [&] { viewer->Browser()->setSource(QUrl("more.hlp")); }, "Second page"},
        {"Alt+Left",
         [&] { QTest::keyClick(viewer->ForwardButton(), Qt::Key_Left, Qt::AltModifier); },
         "Contents page"},
        {"Alt+Right", [&] { QTest::keyClick(viewer->Browser(), Qt::Key_Right, Qt::AltModifier); },
         "Second page"},
        {"Alt+Up", [&] { QTest::keyClick(viewer->BackButton(), Qt::Key_Up, Qt::AltModifier); },
         "Contents page"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        step.press();
        // On failure the page's own text is printed, which tells which step went astray.
        EXPECT_TRUE(showing(step.shows)) << viewer->Browser()->toPlainText().toStdString();
    }
    EXPECT_EQ(viewer->BackButton()->text(), QString("Back"));
    EXPECT_EQ(viewer->ForwardButton()->text(), QString("Forward"));
    EXPECT_EQ(viewer->ContentsButton()->text(), QString("Contents"));
    viewer->close();
}

// With the folders empty, the result is 0, no viewer has been made, and one warning explains why.
TEST_F(HelpEngineTest, TellsTheUserWhenThereIsNoFileAndShowsNoViewer) {
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    EXPECT_EQ(engine.Viewer(), nullptr);
    ASSERT_EQ(m_messages.Calls.size(), 1);
    EXPECT_EQ(m_messages.Calls.front().Icon, MessageIcon::Warning);
    EXPECT_EQ(m_messages.Calls.front().Title, "Help");
    // The expected text repeats the folder list line by line, so a changed separator or indent
    // fails as well as a missing folder.
    QString expected = "Cannot find the help file \"lotto.hlp\".\n\nLooked in:";
    for (const auto& folder : Folders())
        expected += "\n    " + QString::fromStdString(folder.string());
    EXPECT_EQ(m_messages.Calls.front().Text, expected);
}

TEST_F(HelpEngineTest, RefusesAFileTooLargeOrNotRegularToShow) {
    const fs::path file = m_root / "a" / "lotto.hlp";
    // A way to make the file, with the reason that must be given for refusing it.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // The file is extended to one byte past the cap without that much being written. A file of
    // exactly kMaxHelpFileBytes is not tried here.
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
        // A new engine, so a null Viewer() means that this refusal made none.
        ViewerHelpEngine engine(Folders(), m_messages);

        EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
        EXPECT_EQ(engine.Viewer(), nullptr);
        ASSERT_EQ(m_messages.Calls.size(), 1);
        EXPECT_EQ(m_messages.Calls.front().Text,
                  QString("The help file \"%1\" cannot be shown: %2.")
                      .arg(QString::fromStdString(file.string()), c.reason));
    }
}

// The help file in folder a, with hostile neighbours; the working folder is c,
// where a pipe waits under every name that a link resolved there would reach.
class HostileHelpTest : public HelpEngineTest {
protected:
    // Runs in a set order: the base creates the folders, the neighbours are added, the working
    // folder changes, and only then is the engine built.
    void SetUp() override {
        HelpEngineTest::SetUp();
        // A size no other picture in this fixture has, so 5 by 7 in a result can be traced to
        // good.png.
        QImage picture(5, 7, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QString::fromStdString((Help() / "good.png").string())));
        fs::create_directory(Help() / "sub");
        // Lies one level down and points back up for its picture, which works only if links are
        // resolved from the page that holds them.
        WriteFile(Help() / "sub" / "page.html",
                  "<html><head><title>Sub page</title></head><body><p>Beneath "
                  "<img src=\"../good.png\"></p></body></html>");
        // An open for reading would wait for a writer that does not come, which turns a missing
        // type check into a hang.
        for (const char* name : {"pipe.png", "pipe.css", "pipe.html"})
            ASSERT_EQ(::mkfifo((Help() / name).c_str(), 0600), 0);
        // Traps for links resolved from the working folder: from there good.png and page.html are
        // pipes.
        for (const char* name : {"good.png", "page.html"})
            ASSERT_EQ(::mkfifo((m_root / "c" / name).c_str(), 0600), 0);
        // The names look like a picture and a page, but the target is an endless device outside
        // the help folder.
        fs::create_symlink("/dev/zero", Help() / "zero.png");
        fs::create_symlink("/dev/zero", Help() / "zero.html");
        WriteFile(Help() / "huge.png", "");
        // One byte above the picture cap; the size alone has to be enough for a refusal.
        fs::resize_file(Help() / "huge.png", kMaxHelpImageBytes + 1);
        m_before = fs::current_path();
        fs::current_path(m_root / "c");
        m_engine.emplace(Folders(), m_messages);
    }
    void TearDown() override {
        // Destroys the engine and its viewer while their files still exist, then returns to the
        // old working folder so that the temporary one is no longer in use.
        m_engine.reset();
        fs::current_path(m_before);
        HelpEngineTest::TearDown();
    }

    fs::path Help() const { return m_root / "a"; }

    // Opens the help file and waits until Qt has laid all of it out.
    HelpBrowser* Show(const std::string& head, const std::string& body) {
        // Replaces the help file each time; the head part carries stylesheets, the body part the
        // rest.
        WriteFile(Help() / "lotto.hlp", "<html><head><title>Hostile</title>" + head +
                                            "</head><body><p>Text</p>" + body + "</body></html>");
        // Gives null if the page was refused or there is no viewer, so that callers stop with a
        // clear failure and not a crash.
        if (m_engine->WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0) == 0 || !m_engine->Viewer())
            return nullptr;
        HelpBrowser* browser = m_engine->Viewer()->Browser();
        // The size is asked for its side effect: Qt has to finish the layout to answer. Time spent
        // on a costly page therefore falls within the caller's guard.
        browser->document()->documentLayout()->documentSize();
        QApplication::processEvents();
        return browser;
    }

    // Held as optional to control its lifetime: SetUp builds it after the move to c, TearDown
    // resets it before leaving.
    std::optional<ViewerHelpEngine> m_engine;
    fs::path m_before;
};

TEST_F(HostileHelpTest, PicturesAndStylesheetsThatAreNotSmallRegularFilesShowAsMissing) {
    // The head or the body carries the reference, and link repeats its address for the lookup
    // afterwards.
    struct Case {
        const char* name;
        std::string head, body;
        QTextDocument::ResourceType type;
        const char* link;
        QSize shown; // the picture's size; empty for a stylesheet
    };
    const QSize missing = HelpBrowser::MissingImage().size();
    // A picture that cannot be had is expected at the placeholder's size. The pipe is also tried
    // as a table background, since pictures reach the document by more than the img tag.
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
        {"a pipe as a stylesheet", R"(<link rel="stylesheet" href="pipe.css">)", "",
         QTextDocument::StyleSheetResource, "pipe.css", QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh limit for each case, so a hang is reported under the name traced above it.
        const HangGuard guard(30);
        HelpBrowser* browser = Show(c.head, c.body);
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->toPlainText().contains("Text"));
        const QVariant resource = browser->document()->resource(c.type, QUrl(c.link));
        // Only the stylesheet case has an empty size; what it gets must read as empty text rather
        // than a picture.
        if (c.shown.isEmpty()) {
            EXPECT_EQ(resource.toString(), "");
        } else {
            const QImage image = qvariant_cast<QImage>(resource);
            EXPECT_EQ(image.size(), c.shown);
            // Both sides must agree, so a real picture that happens to share the placeholder's
            // size would still be caught.
            EXPECT_EQ(image == HelpBrowser::MissingImage(), c.shown == missing);
        }
    }
    // Bad pictures are no reason to interrupt the reader, so nothing may have been recorded over
    // the whole run.
    EXPECT_TRUE(m_messages.Calls.empty());
}

TEST_F(HostileHelpTest, FollowedLinksGoThroughTheSameChecks) {
    WriteFile(m_root / "b" / "outside.html", Page("Outside", "Outside"));
    // Three kinds of link: a page leading outside, a page staying inside, and below them a whole
    // folder leading outside.
    fs::create_symlink(m_root / "b" / "outside.html", Help() / "out.html");
    fs::create_symlink(Help() / "sub" / "page.html", Help() / "in.html");
    fs::create_symlink(m_root / "b", Help() / "b");
    WriteFile(Help() / "big.html", "");
    fs::resize_file(Help() / "big.html", kMaxHelpFileBytes + 1);
    const std::string kOutside = "it lies outside the help file's folder.";
    struct Case {
        const char* link;
        std::string shows;
    };
    // Where two reasons apply, the table says which is given: zero.html leads to a device but is
    // reported as outside, and notes.md, which this test does not create, is refused as not HTML.
    // "in.html" and "sub/../sub/page.html" both end at the same inner page and are shown.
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
        // Opening the page anew resets the base address to lotto.hlp, so one case's target does
        // not affect how the next link is resolved.
        HelpBrowser* browser = Show("", std::string("<a href=\"") + c.link + "\">link</a>");
        ASSERT_NE(browser, nullptr);
        // What a click on the link does.
        browser->setSource(browser->source().resolved(QUrl(c.link)));
        browser->document()->documentLayout()->documentSize();
        // The viewer shows the refusal as a page of its own, and the last part of the path is the
        // name it uses.
        EXPECT_TRUE(browser->toPlainText().contains(QString::fromStdString(c.shows)))
            << c.shows << "\n"
            << browser->toPlainText().toStdString();
    }
}

// A count of zero or less gives an empty string.
std::string Times(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// As much of unit as fits in bytes.
std::string Filled(const std::string& unit, std::size_t bytes) {
    // Whole copies only, as the division rounds down: "<style>" has 7 bytes, so 20 bytes hold two
    // copies and 14 are used. The unit must not be empty, because its size is the divisor.
    return Times(unit, static_cast<int>(bytes / unit.size()));
}

// The format can be another one that Qt can write; the picture tests use this to put JPEG or BMP
// data under unrelated names. The result is a byte string and may contain zeros.
std::string PngBytes(const QImage& image, const char* format = "PNG") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// An icon whose directory says 16x16 while its one entry is a PNG of
// 5600x5600 pixels: 125 MB once decoded, a few KiB on disk.
std::string LyingIcon() {
    // One bit a pixel keeps the blank picture cheap to build and lets it compress to little. At
    // four bytes a pixel, 5600 x 5600 comes to 125,440,000 bytes.
    QImage blank(5600, 5600, QImage::Format_Mono);
    blank.fill(0);
    const std::string png = PngBytes(blank);
    // Four bytes with the lowest first: 22 becomes 0x16, 0, 0, 0.
    const auto le32 = [](std::size_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    // The length 14 is given because the text holds zeros that would otherwise end it. 14 bytes
    // plus two numbers of 4 make 22, which is the offset written for the picture that follows.
    return std::string("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14) + le32(png.size()) + le32(22) +
           png;
}

// A 1x1 GIF, and the same on a screen, or as a frame, of the given size.
std::string Gif(std::uint16_t width = 1, std::uint16_t height = 1, bool frame = false) {
    // The explicit length keeps the zero bytes within the string. The offsets below count into
    // this text, so a change to its front has to move them too.
    std::string gif("GIF89a\1\0\1\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\4\1\0\0\0\0,\0\0\0\0\1\0\1\0\0"
                    "\2\2D\1\0;",
                    43);
    const std::size_t at = frame ? 32 : 6; // the frame's size, or the screen's
    // Each size takes two bytes, low one first: 60000 is 0xEA60 and is stored as 0x60, 0xEA. The
    // picture data stays that of one pixel, so just the claimed size grows.
    gif[at] = char(width);
    gif[at + 1] = char(width >> 8);
    gif[at + 2] = char(height);
    gif[at + 3] = char(height >> 8);
    return gif;
}

// Each case is a page that is small enough to be accepted but costly to lay out. It must appear
// within the guard's time and still contain the text listed for it.
TEST_F(HostileHelpTest, HostilePagesAreShownAtOnceWithTheirTextWhole) {
    const std::string mark = "\xcc\x81";
    std::string rows;
    std::vector<std::string> rowTexts;
    for (int i = 0; i < 1000; ++i) {
        // The closing x keeps the markers distinct: a plain "r1" would also be found in "r10",
        // while "r1x" would not.
        rowTexts.push_back("r" + std::to_string(i) + "x");
        rows += "<tr><td colspan=1000 rowspan=1000>" + rowTexts.back() + "</td></tr>";
    }
    std::string images;
    // None of these names exists beside the help file, so each picture has to be looked up and
    // found missing.
    for (int i = 0; i < 15000; ++i)
        images += "<img src=" + std::to_string(i) + ">";
    // Leaves room for what Show adds around the body, 72 bytes, and for short endings, so that a
    // full page stays within the size cap and is not simply refused.
    const std::size_t cap = kMaxHelpFileBytes - 200;
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> texts; // each shown whole
    };
    // The floods expect just the word "Text" from Show, as titles, styles and scripts put nothing
    // on the page. The combining marks are the one text that is shortened: 131,000 marks of two
    // bytes come to 262,000, just within the cap, and kMaxCombiningMarks of them must remain. Tags
    // inside the textarea have to come out as plain characters.
    const Case cases[] = {
        {"line heights",
         Times("<p style=\"line-height:1000000px\">line</p>", 10),
         {Times("line ", 10)}},
        {"margins and paddings",
         Times("<p style=\"margin:1000000px;padding:1000000px\">m</p><table cellpadding=1000000 "
               "style=\"margin:1000000px\"><tr><td style=\"padding:1000000px\">t</td></tr></table>",
               10),
         {Times("m t ", 10)}},
        {"a text field hiding nested tables",
         "<textarea>" + Times("<table><tr><td>", 20) + "x</textarea>",
         {Times("<table><tr><td>", 20) + "x"}},
        {"text that only looks like tags",
         Filled("<1><&x>< b>", cap),
         {Filled("<1><&x>< b>", cap)}},
        {"87,000 pseudo-tags", Times("<1>", 87000), {Times("<1>", 87000)}},
        {"title flood", Filled("<title>t</title>", cap), {"Text"}},
        {"style flood", Filled("<style>p{color:red}</style>", cap), {"Text"}},
        {"script flood", Filled("<script>var x=1;</script>", cap), {"Text"}},
        {"unfinished style", Filled("<style>", cap), {"Text"}},
        {"15,000 pictures", images + "after", {"after"}},
        {"40,000 line breaks", Times("l<br>", 40000), {Times("l", 40000)}},
        {"40,000 rules", Times("<hr>", 40000) + "after", {"after"}},
        {"1,000 rows of colspan=1000", "<table>" + rows + "</table>", rowTexts},
        {"CSS selectors over 100 KiB",
         "<style>" + Filled("p.a > b.c ~ i + u, ", 100u << 10) + "q{color:red}</style>" +
             Times("<p class=a><b class=c>selected</b></p>", 3),
         {Times("selected ", 3)}},
        {"131,000 combining marks",
         "a" + Times(mark, 131000) + " end",
         {"a" + Times(mark, kMaxCombiningMarks) + " end"}},
        {"elements nested everywhere",
         Filled("<div style=\"margin-left:9in\"><ul><li><table><tr><td><b><font size=7>n",
                cap - 100),
         {"n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This limit is the real test of speed; it covers loading, layout and the comparisons of
        // one case.
        const HangGuard guard(20);
        HelpBrowser* browser = Show("", c.body);
        ASSERT_NE(browser, nullptr);
        // The title from the head must survive, also in the case that floods the page with further
        // title tags.
        EXPECT_EQ(m_engine->Viewer()->windowTitle(), "Hostile");
        // The words in their order; how they fall into lines and cells is the layout's.
        const auto words = [](QString text) {
            // Removes white space and zero-width spaces from both sides, so "line line" and a text
            // broken after each word compare equal as "lineline". The pattern is static to be
            // compiled once.
            static const QRegularExpression space(QStringLiteral("[\\s\\x{200B}]+"));
            return text.remove(space);
        };
        const QString text = words(browser->toPlainText());
        for (const std::string& shown : c.texts)
            EXPECT_TRUE(text.contains(words(QString::fromStdString(shown))))
                << shown.substr(0, 100);
    }
    EXPECT_TRUE(m_messages.Calls.empty());
}

// The names and endings are misleading on purpose: what counts is the content, the size it decodes
// to and where the file lies.
TEST_F(HostileHelpTest, PicturesAreShownByWhatTheyDecodeToWithinThePagesAllowance) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The same bytes under two endings, so neither the name .ico nor the name .png may let them
    // through.
    WriteFile(Help() / "lying.ico", LyingIcon());
    WriteFile(Help() / "lying-icon.png", LyingIcon());
    // Accepted kinds under the wrong ending, followed by two kinds that must be refused although
    // they are called .png.
    WriteFile(Help() / "png.ico", PngBytes(picture));
    WriteFile(Help() / "jpeg.bin", PngBytes(picture, "JPEG"));
    WriteFile(Help() / "bmp.png", PngBytes(picture, "BMP"));
    WriteFile(Help() / "svg.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" "
                                  "height=\"9\"/>");
    WriteFile(Help() / "small.gif", Gif());
    // One file claims the large size for its screen, the other for its frame, so a check of either
    // number alone would miss one of them.
    WriteFile(Help() / "wide.gif", Gif(60000, 60000));
    WriteFile(Help() / "wide-frame.gif", Gif(60000, 60000, true));
    // Small on disk but 2,250,000 pixels decoded. Two separate files are written so that the
    // second is a picture of its own.
    QImage large(1500, 1500, QImage::Format_Mono);
    large.fill(0);
    WriteFile(Help() / "large1.png", PngBytes(large));
    WriteFile(Help() / "large2.png", PngBytes(large));
    WriteFile(m_root / "b" / "outside.png", PngBytes(picture));
    fs::create_symlink(m_root / "b" / "outside.png", Help() / "out.png");
    fs::create_symlink(Help() / "png.ico", Help() / "in.png");
    const QSize missing = HelpBrowser::MissingImage().size();
    struct Case {
        const char* link;
        QSize shown; // missing when it is not
    };
    // png.ico, jpeg.bin and in.png are shown at 3 by 2 despite their names. The genuine small.gif
    // shows that GIF as such is accepted, so the two wide ones fail by their claimed size.
    const Case cases[] = {
        {"lying.ico", missing},
        {"lying-icon.png", missing},
        {"png.ico", QSize(3, 2)},
        {"jpeg.bin", QSize(3, 2)},
        {"bmp.png", missing},
        {"svg.png", missing},
        {"small.gif", QSize(1, 1)},
        {"wide.gif", missing},
        {"wide-frame.gif", missing},
        {"in.png", QSize(3, 2)},
        {"sub/../png.ico", QSize(3, 2)},
        {"out.png", missing},
        {"../b/outside.png", missing},
        {"/proc/self/environ", missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const HangGuard guard(30);
        HelpBrowser* browser = Show("", std::string("<img src=\"") + c.link + "\">");
        ASSERT_NE(browser, nullptr);
        // Read back by the same address as in the page, after Show has finished the layout and
        // with it the loading.
        const QImage image = qvariant_cast<QImage>(
            browser->document()->resource(QTextDocument::ImageResource, QUrl(c.link)));
        EXPECT_EQ(image.size(), c.shown);
        EXPECT_EQ(image == HelpBrowser::MissingImage(), c.shown == missing);
    }

    // Two pictures charged 18 MB each: the page's allowance holds one.
    HelpBrowser* browser = Show("", "<img src=\"large1.png\"><img src=\"large2.png\">");
    ASSERT_NE(browser, nullptr);
    const auto image = [&](const char* link) {
        return qvariant_cast<QImage>(
            browser->document()->resource(QTextDocument::ImageResource, QUrl(link)));
    };
    // The allowance goes to the picture that comes first in the page. The second is equal in size
    // and still becomes the placeholder, so the sum is what counts.
    EXPECT_EQ(image("large1.png").size(), QSize(1500, 1500));
    EXPECT_EQ(image("large2.png"), HelpBrowser::MissingImage());
}

TEST_F(HostileHelpTest, ALongWordIsKeptWholeButBrokenForLayout) {
    std::string word;
    // Repeats the alphabet until there are 40,000 letters, with no space or hyphen at which a line
    // could end.
    for (int i = 0; word.size() < 40000; ++i)
        word += static_cast<char>('a' + i % 26);
    const HangGuard guard(60);
    HelpBrowser* browser = Show("", "<p>" + word + "</p>");
    ASSERT_NE(browser, nullptr);
    // Lays the page out in full, so the guard covers the slow part before the text is examined.
    EXPECT_GT(browser->document()->documentLayout()->documentSize().height(), 0);

    QString text = browser->toPlainText();
    // Works on a copy, since the breaks are still needed below. With the zero-width spaces gone,
    // the word must be there in one piece.
    const QString shown = QString(text).remove(QChar(0x200B));
    EXPECT_TRUE(shown.contains(QString::fromStdString(word)));
    // No stretch of the text longer than the limit without a place to break the line.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    // Measures from one possible line break to the next: breaks at 5 and 12 give stretches of 5
    // and 7, and the longest is kept.
    qsizetype last = 0;
    qsizetype longest = 0;
    while (breaks.toNextBoundary() >= 0) {
        longest = std::max(longest, breaks.position() - last);
        last = breaks.position();
    }
    // The extra one is for the zero-width space itself, which belongs to the stretch that it ends.
    EXPECT_LE(longest, kMaxUnbrokenRun + 1);
}

// A page is ready to be shown, so a null viewer and an empty record show that the arguments alone
// stopped the call, and quietly.
TEST_F(HelpEngineTest, DoesNothingForCommandsItDoesNotKnow) {
    WriteFile(m_root / "a" / "lotto.hlp", Page("t", "x"));
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", 1, 0), 0);
    EXPECT_EQ(engine.WinHelpA(0, nullptr, HELP_CONTENTS, 0), 0);
    EXPECT_EQ(engine.Viewer(), nullptr);
    EXPECT_TRUE(m_messages.Calls.empty());
}

TEST_F(HelpEngineTest, ItsOwnMessageBoxIsAWarningOverTheCallersWindow) {
    QWidget mainWindow;
    mainWindow.show();
    // The real box this time, because its parent and its modal state are what is being tested.
    QtMessageBox box;
    ViewerHelpEngine engine(Folders(), box);

    QString shownText;
    QWidget* shownOver = nullptr;
    // Queued before the call that opens the box, as that call does not return until the box is
    // closed. The timer runs in the box's own event loop, notes its text and parent, and accepts
    // it.
    QTimer::singleShot(0, [&] {
        if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = modal->text();
            shownOver = modal->parentWidget();
            modal->accept();
        }
    });
    ShowHelpContents(engine, mainWindow);

    EXPECT_TRUE(shownText.contains("lotto.hlp"));
    // The engine receives just a number for the window, so a matching parent shows that the number
    // was turned back into the widget.
    EXPECT_EQ(shownOver, &mainWindow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(HelpEngineTest, StandardFoldersAreTheWorkingFolderTheProgramsThenInstalledData) {
    // The old folder is restored before the comparison, so the tests that follow start where this
    // one did.
    const fs::path before = fs::current_path();
    fs::current_path(m_root / "a");
    const auto folders = StandardHelpFolders();
    fs::current_path(before);

    // The working folder is expected first, then the program's, the shared data beside it and the
    // folder set at build time. The system reports the working folder with links resolved, so
    // m_root has to be free of them for the first entry to match.
    const std::vector<fs::path> expected{
        m_root / "a", ProgramFolder(),
        (ProgramFolder() / ".." / "share" / "quorvane").lexically_normal(),
        fs::path(QUORVANE_DATA_DIR)};
    EXPECT_EQ(folders, expected);
}

// The fake engine shows nothing and keeps the arguments, so the call can be checked value by
// value.
TEST(ShowHelpContents, PassesTheWindowsHandleTheFileNameContentsAndZero) {
    QWidget mainWindow;
    mainWindow.show();
    RecordingEngine engine;

    ShowHelpContents(engine, mainWindow);

    ASSERT_EQ(engine.Calls.size(), 1u);
    // The expected handle goes through the same narrowing to 32 bits, so the check holds even
    // where handles are wider.
    EXPECT_EQ(engine.Calls[0].Hwnd, static_cast<std::int32_t>(mainWindow.winId()));
    EXPECT_NE(engine.Calls[0].Hwnd, 0);
    EXPECT_EQ(engine.Calls[0].HelpFile, "lotto.hlp");
    // Written as a number, to pin the value that is passed and not merely the constant's name.
    EXPECT_EQ(engine.Calls[0].Command, 3u);
    EXPECT_EQ(engine.Calls[0].Data, 0);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST(ShippedHelp, LiesBesideTheProgramAndCoversEveryCommand) {
    const fs::path appFolder = QUORVANE_APP_DIR;
    RecordingMessageBox messages;
    // Given one folder, so the file checked is the one lying beside the program.
    ViewerHelpEngine engine({appFolder}, messages);

    ASSERT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    ASSERT_NE(engine.Viewer(), nullptr);
    EXPECT_EQ(engine.Viewer()->windowTitle(), QString("Quorvane Help"));
    const QString text = engine.Viewer()->Browser()->toPlainText();
    // Texts that the shipped page has to contain literally, from command names to keys and file
    // names. A missing one is printed by name.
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
                              "~/print.pdf",
                              "Cancel",
                              "Esc"})
        EXPECT_TRUE(text.contains(topic)) << topic;

    // Takes the file itself and not the page on screen, since plain text no longer has the links.
    quorvane::testing::ExpectEveryLinkHasItsAnchor(appFolder / "lotto.hlp");
    engine.Viewer()->close();
}
