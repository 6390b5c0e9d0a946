/*
 * Tests the help viewer from the folder search to the window the user sees. The fixture gives each
 * test its own temporary folders a, b and c, and a test writes lotto.hlp into some of them before
 * it asks a ViewerHelpEngine for help. WinHelpA's result, the viewer and the recorded messages
 * then tell success, a reported failure and an ignored request apart. The tests at the end cover
 * the standard folder list, the arguments ShowHelpContents passes and the help file that ships
 * with the program.
 */
#include "platform/program_folder.h"
#include "tests/mock/recording_help_engine.h"
#include "ui/help_contents.h"
#include "ui/help_engine.h"
#include "ui/help_viewer.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace quorvane;
using quorvane::testing::RecordingEngine;
namespace fs = std::filesystem;

namespace {

// Returns at once where a modal box would wait for the user, so a failing help call can be tested
// without anyone to close it.
class RecordingMessageBox final : public HelpMessageBox {
public:
    void ShowHelpMessage(QWidget* owner, const QString& text) override {
        m_owners.push_back(owner);
        m_texts << text;
    }
    std::vector<QWidget*> m_owners;
    QStringList m_texts;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read on the next line. An existing file is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The title is what the viewer's window title is compared with; the body is what its plain text is
// searched for.
std::string Page(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body><h1>" + body +
           "</h1></body></html>";
}

// Three folders in a temporary place, looked in as a, b, c.
class HelpEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        m_root = fs::temp_directory_path() /
                 ("quorvane-help-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* name : {"a", "b", "c"})
            fs::create_directories(m_root / name);
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::vector<fs::path> Folders() const { return {m_root / "a", m_root / "b", m_root / "c"}; }

    fs::path m_root;
    RecordingMessageBox m_messages;
};

} // namespace

TEST_F(HelpEngineTest, LooksInTheFoldersInOrderForARegularFile) {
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
        // The cases share one root, so whatever the last one left has to go, be it a file, a
        // folder or a pipe. A leftover pipe would make mkfifo fail, and opening it for writing
        // would block.
        for (const auto& folder : Folders())
            fs::remove_all(folder / "lotto.hlp");
        for (const std::string& file : c.files) {
            // Only the first letter names the folder: "a/" and "a|" both give a/lotto.hlp under
            // the root, and the ending then picks what is created there.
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
        EXPECT_EQ(found, c.expected.empty() ? fs::path() : m_root / c.expected / "lotto.hlp");
    }
}

TEST_F(HelpEngineTest, ShowsTheFoundFilesContentsPageInOneReusedViewer) {
    WriteFile(m_root / "b" / "lotto.hlp", Page("Quorvane Help", "First edition"));
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    HelpViewer* viewer = engine.Viewer();
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains("First edition"));
    EXPECT_EQ(viewer->windowTitle(), QString("Quorvane Help"));
    EXPECT_TRUE(m_messages.m_texts.isEmpty());

    // Closed by the user, then asked for again: the same viewer, with the file as it is now.
    viewer->close();
    WriteFile(m_root / "b" / "lotto.hlp", Page("Quorvane Help", "Second edition"));
    EXPECT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    // The same pointer shows that closing only hid the window; the new text below shows that the
    // file was read again.
    EXPECT_EQ(engine.Viewer(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Second edition"));
    viewer->close();
}

TEST_F(HelpEngineTest, TellsTheUserWhenThereIsNoFileAndShowsNoViewer) {
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    EXPECT_EQ(engine.Viewer(), nullptr);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(m_messages.m_texts.size(), 1);
    const QString& text = m_messages.m_texts.front();
    EXPECT_TRUE(text.contains("lotto.hlp"));
    for (const auto& folder : Folders())
        EXPECT_TRUE(text.contains(QString::fromStdString(folder.string())));
}

TEST_F(HelpEngineTest, RefusesAFileTooLargeToRead) {
    const fs::path huge = m_root / "a" / "lotto.hlp";
    // resize_file needs a file that exists, so an empty one is made first.
    WriteFile(huge, "");
    fs::resize_file(huge, kMaxHelpFileBytes + 1); // sparse: costs no disk
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    EXPECT_EQ(engine.Viewer(), nullptr);
    EXPECT_EQ(m_messages.m_texts.size(), 1);
}

TEST_F(HelpEngineTest, DoesNothingForCommandsItDoesNotKnow) {
    // With a help file in place, a result of 0 comes from the command or the null name and not
    // from a failed search.
    WriteFile(m_root / "a" / "lotto.hlp", Page("t", "x"));
    ViewerHelpEngine engine(Folders(), m_messages);

    EXPECT_EQ(engine.WinHelpA(0, "lotto.hlp", 1, 0), 0);
    EXPECT_EQ(engine.WinHelpA(0, nullptr, HELP_CONTENTS, 0), 0);
    EXPECT_EQ(engine.Viewer(), nullptr);
    EXPECT_TRUE(m_messages.m_texts.isEmpty());
}

TEST_F(HelpEngineTest, ItsOwnMessageBoxIsAWarningOverTheCallersWindow) {
    QWidget mainWindow;
    mainWindow.show();
    ModalHelpMessageBox box;
    ViewerHelpEngine engine(Folders(), box);

    QString shownText;
    QWidget* shownOver = nullptr;
    // The box runs its own event loop inside ShowHelpContents, so the answer must be queued before
    // that call. The timer fires in that loop, notes the text and parent while the box still
    // exists, and accepts it so that the call can return.
    QTimer::singleShot(0, [&] {
        if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = modal->text();
            shownOver = modal->parentWidget();
            modal->accept();
        }
    });
    // The three folders are empty here, so the request ends in the message box.
    ShowHelpContents(engine, mainWindow);

    EXPECT_TRUE(shownText.contains("lotto.hlp"));
    EXPECT_EQ(shownOver, &mainWindow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(HelpEngineTest, StandardFoldersAreTheWorkingFolderTheProgramsThenInstalledData) {
    const fs::path before = fs::current_path();
    fs::current_path(m_root / "a");
    const auto folders = StandardHelpFolders();
    // The working folder belongs to the whole process, so it is put back before the checks and
    // before TearDown removes the folder it pointed to.
    fs::current_path(before);

    const std::vector<fs::path> expected{
        m_root / "a", ProgramFolder(),
        (ProgramFolder() / ".." / "share" / "quorvane").lexically_normal(),
        fs::path(QUORVANE_DATA_DIR)};
    EXPECT_EQ(folders, expected);
}

TEST(ShowHelpContents, PassesTheWindowsHandleTheFileNameContentsAndZero) {
    QWidget mainWindow;
    mainWindow.show();
    RecordingEngine engine;

    ShowHelpContents(engine, mainWindow);

    ASSERT_EQ(engine.calls.size(), 1u);
    // The handle is narrowed to 32 bits, so the expected value takes the same cast as the
    // argument's type.
    EXPECT_EQ(engine.calls[0].hwnd, static_cast<std::int32_t>(mainWindow.winId()));
    EXPECT_NE(engine.calls[0].hwnd, 0);
    EXPECT_EQ(engine.calls[0].helpFile, "lotto.hlp");
    EXPECT_EQ(engine.calls[0].command, 3u);
    EXPECT_EQ(engine.calls[0].data, 0);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST(ShippedHelp, LiesBesideTheProgramAndCoversEveryCommand) {
    const fs::path appFolder = QUORVANE_APP_DIR;
    RecordingMessageBox messages;
    ViewerHelpEngine engine({appFolder}, messages);

    // Fatal, since without the shipped file there is no viewer to examine.
    ASSERT_NE(engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0), 0);
    ASSERT_NE(engine.Viewer(), nullptr);
    EXPECT_EQ(engine.Viewer()->windowTitle(), QString("Quorvane Help"));
    const QString text = engine.Viewer()->Browser()->toPlainText();
    for (const char* topic :
         {"Lotto 649", "Super 7", "Generate Lotto 649 Numbers", "Generate Super 7 Numbers",
          "Print these Lucky Numbers", "Quit", "File > Quit", "Help > Contents", "About",
          "print.txt", "~/.local/share/quorvane", "portrait", "PDF", "Alt+F", "Alt+H", "Alt+A",
          "Alt+O", "Tab", "Space"})
        EXPECT_TRUE(text.contains(topic)) << topic;

    // The raw file is read because the browser's plain text no longer holds the links and anchors.
    std::ifstream in(appFolder / "lotto.hlp");
    const QString html = QString::fromStdString(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // Captures the target of a link within the page: href="#print" gives print, and the page must
    // then contain name="print".
    const QRegularExpression link("href=\"#([a-z]+)\"");
    int links = 0;
    for (const auto& match : link.globalMatch(html)) {
        ++links;
        EXPECT_TRUE(html.contains("name=\"" + match.captured(1) + "\""))
            << match.captured(1).toStdString();
    }
    // Without this, a page where the pattern matched nothing would pass the loop unchecked.
    EXPECT_GT(links, 0);
    engine.Viewer()->close();
}
