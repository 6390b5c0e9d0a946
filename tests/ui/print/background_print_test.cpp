// The Print command printing on its own thread: the window meanwhile, the
// progress window, Cancel, failures midway, and Quit during a print.
#include "tests/fakes/pdf_print_devices.h"
#include "tests/fakes/recording_message_box.h"
#include "tests/fakes/recording_printer.h"
#include "tests/support/form1_fixture.h"
#include "tests/support/open_files.h"
#include "tests/support/shown_windows.h"
#include "tests/support/temp_folder.h"
#include "ui/about/frmabout.h"
#include "ui/print/background_print.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/resource.h>

using namespace quorvane;
using namespace quorvane::testing;
namespace fs = std::filesystem;

namespace {

// Lines of winners-log width, numbered so that their order shows.
void WriteLines(const fs::path& path, int lines) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 1; i <= lines; ++i)
        out << "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45   line " << i << "\r\n";
}

// The print's progress window, as a user finds it: the progress dialog
// standing above the print's window; nullptr when there is none.
QProgressDialog* ProgressOf(const QWidget& window) {
    return window.findChild<QProgressDialog*>();
}

// How many prints have ended, as busyChanged(false) tells them.
int Ends(const QSignalSpy& busy) {
    return static_cast<int>(std::count_if(busy.begin(), busy.end(),
                                          [](const auto& args) { return !args[0].toBool(); }));
}

// Waits, generously, for that many prints to have ended.
bool WaitForEnds(const QSignalSpy& busy, int ends) {
    return QTest::qWaitFor([&] { return Ends(busy) >= ends; }, 120000);
}

// QProgressDialog shows nothing before this much of the print, whatever it
// estimates; only a print that ended sooner surely showed no window.
constexpr qint64 kNoWindowBeforeMs = 50;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files in a folder, by name.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The recording printer, whose EndDoc can wait, as a slow print server's
// would, until the print is cancelled.
class HoldingPrinter final : public Printer {
public:
    explicit HoldingPrinter(Events& events) : Inner(events) {}
    void SetDocumentName(std::string_view name) override { Inner.SetDocumentName(name); }
    void SetOrientation(PageOrientation orientation) override { Inner.SetOrientation(orientation); }
    void PrintLinePiece(std::string_view text, bool last) override {
        Inner.PrintLinePiece(text, last);
    }
    void EndDoc() override {
        if (HoldUntilCancelled) {
            // A bound against a test gone wrong only; a Cancel ends it.
            for (int waited = 0; waited < 120000 && !(m_monitor && m_monitor->Cancelled());
                 ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            throw PrintCancelled();
        }
        Inner.EndDoc();
    }
    void AbortDoc() noexcept override { Inner.AbortDoc(); }
    void Watch(PrintMonitor* monitor) override { m_monitor = monitor; }

    RecordingPrinter Inner;
    bool HoldUntilCancelled = false;

private:
    PrintMonitor* m_monitor = nullptr;
};

// The Print devices on a printer that the test plays.
class RecordingPrintDevices final : public PrintDevices {
public:
    OpenDialog& Getfile() override { return Open; }
    PrinterDialog& CdlPrint() override { return Dialog; }
    Printer& PrinterObject() override { return Object; }
    PrintTarget Destination() override { return {false, QStringLiteral("Recording queue")}; }

    Events Asked;
    HoldingPrinter Object{Asked};
    FakeOpenDialog Open{Asked, {}};
    FakePrinterDialog Dialog{Asked};
};

enum class Device { Pdf, Recording };
enum class Ending {
    Whole,
    Cancelled,        // by Escape, as soon as the progress window shows
    CancelledOnPages, // by the Cancel button, once pages are being printed
    FailsMidway,
};

struct PrintCase {
    const char* name;
    Device device;
    int lines;
    Ending ending;
    bool progressShown;
};

class PrintTableTest : public ::testing::TestWithParam<PrintCase> {
protected:
    fs::path Pdf() const { return m_folder.Path() / "out" / "printed.pdf"; }

    TempFolder m_folder;
    QWidget m_window;
    RecordingMessageBox m_messages;
};

TEST_P(PrintTableTest, PrintsOnItsThreadAndEndsAsItShould) {
    const PrintCase& c = GetParam();
    fs::create_directories(m_folder.Path() / "out");
    const fs::path input = m_folder.Path() / "input.txt";
    WriteLines(input, c.lines);

    PdfPrintDevices pdf(QString::fromStdString(Pdf().string()));
    RecordingPrintDevices recording;
    PrintDevices& devices = c.device == Device::Pdf ? static_cast<PrintDevices&>(pdf) : recording;
    const QString heading = c.device == Device::Pdf
                                ? "Printing input.txt to the PDF file " + devices.Destination().Name
                                : QString("Printing input.txt on the printer Recording queue");
    pdf.Open.Name = recording.Open.Name = input.string();
    if (c.ending == Ending::FailsMidway)
        recording.Object.Inner.FailAtLine = c.lines / 2;
    // A queue's job lasts until it is cancelled, however fast the machine.
    recording.Object.HoldUntilCancelled = c.ending == Ending::Cancelled;

    m_window.show();
    BackgroundPrint print(m_window, devices, m_messages);
    QSignalSpy busy(&print, &BackgroundPrint::busyChanged);
    bool sawProgress = false;
    std::vector<std::string> whilePainting;
    bool namelessWhilePainting = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QProgressDialog* progress = ProgressOf(m_window);
        if (!progress || !progress->isVisible() || progress->wasCanceled())
            return;
        sawProgress = true;
        // Above the window, which keeps its clicks and keys meanwhile.
        EXPECT_EQ(progress->windowModality(), Qt::NonModal);
        EXPECT_EQ(progress->parentWidget(), &m_window);
        EXPECT_EQ(progress->windowTitle(), QString("Printing"));
        const QString text = progress->labelText();
        EXPECT_TRUE(text.startsWith(heading + "\n")) << text.toStdString();
        // A file's name is never taken for markup.
        EXPECT_EQ(progress->findChild<QLabel*>()->textFormat(), Qt::PlainText);
        // Escape presses Cancel, once the window has the keys.
        if (c.ending == Ending::Cancelled && progress->isActiveWindow())
            QTest::keyClick(progress, Qt::Key_Escape);
        if (c.ending == Ending::CancelledOnPages && text.contains("\nPage ")) {
            // Meanwhile the PDF is a file without a name in the chosen folder.
            whilePainting = FolderNames(Pdf().parent_path());
            namelessWhilePainting = HasNamelessFileIn(Pdf().parent_path());
            progress->findChild<QPushButton*>()->click();
        }
    });
    watch.start(5);

    print.PrintCommand();
    EXPECT_TRUE(print.Busy());
    ASSERT_TRUE(WaitForEnds(busy, 1));
    watch.stop();

    EXPECT_FALSE(print.Busy());
    EXPECT_EQ(ProgressOf(m_window), nullptr);
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy[0][0].toBool());
    EXPECT_FALSE(busy[1][0].toBool());
    if (c.progressShown) {
        EXPECT_TRUE(sawProgress);
    }

    if (c.device == Device::Pdf) {
        // A whole PDF, or nothing at all: no partial file left beside it.
        if (c.ending == Ending::Whole) {
            EXPECT_EQ(FolderNames(Pdf().parent_path()), std::vector<std::string>{"printed.pdf"});
            const std::string text = FileText(Pdf());
            EXPECT_TRUE(text.starts_with("%PDF"));
            EXPECT_NE(text.find("%%EOF", text.size() - 16), std::string::npos);
        } else {
            EXPECT_TRUE(FolderNames(Pdf().parent_path()).empty());
        }
        if (c.ending == Ending::CancelledOnPages) {
            EXPECT_TRUE(whilePainting.empty());
            EXPECT_TRUE(namelessWhilePainting);
        }
        // The dialog's choice of file holds for the next print.
        EXPECT_EQ(pdf.Printer.outputFileName(), QString::fromStdString(Pdf().string()));
    } else {
        const Events& asked = recording.Asked;
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), c.ending == Ending::Whole ? "end" : "abort");
    }
    // A failure is told once, a cancel not at all.
    if (c.ending == Ending::FailsMidway) {
        ASSERT_EQ(m_messages.Calls.size(), 1u);
        EXPECT_EQ(m_messages.Calls[0].Text,
                  "The file input.txt could not be printed to:\nRecording queue\n\n"
                  "Reason: the printing system answered: printer jammed.");
    } else {
        EXPECT_TRUE(m_messages.Calls.empty());
    }

    // The next print works, and a short one shows no window.
    WriteLines(input, 3);
    recording.Object.Inner.FailAtLine = 0;
    recording.Object.HoldUntilCancelled = false;
    recording.Asked.clear();
    sawProgress = false;
    watch.start(5);
    QElapsedTimer clock;
    clock.start();
    print.PrintCommand();
    ASSERT_TRUE(WaitForEnds(busy, 2));
    if (clock.elapsed() < kNoWindowBeforeMs) {
        EXPECT_FALSE(sawProgress);
    }
    EXPECT_EQ(m_messages.Calls.size(), c.ending == Ending::FailsMidway ? 1u : 0u);
    if (c.device == Device::Pdf) {
        EXPECT_TRUE(FileText(Pdf()).starts_with("%PDF"));
    } else {
        EXPECT_EQ(recording.Asked.back(), "end");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prints, PrintTableTest,
    ::testing::Values(
        PrintCase{"SmallToPdf", Device::Pdf, 20, Ending::Whole, false},
        PrintCase{"LargeToPdf", Device::Pdf, 200000, Ending::Whole, true},
        PrintCase{"CancelledPdf", Device::Pdf, 200000, Ending::Cancelled, true},
        PrintCase{"CancelledOnPagesPdf", Device::Pdf, 200000, Ending::CancelledOnPages, true},
        PrintCase{"SmallToAQueue", Device::Recording, 20, Ending::Whole, false},
        PrintCase{"CancelledQueue", Device::Recording, 200000, Ending::Cancelled, true},
        PrintCase{"QueueThatThrowsMidway", Device::Recording, 400, Ending::FailsMidway, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A queue's printer as the print server takes the job: each step waits for
// the test to have seen the one before.
class SendingPrinter final : public Printer {
public:
    void SetDocumentName(std::string_view) override {}
    void SetOrientation(PageOrientation) override {}
    void PrintLinePiece(std::string_view, bool) override {}
    void EndDoc() override {
        for (const PrintPhase phase : {PrintPhase::Sending, PrintPhase::ServerHasAll}) {
            m_monitor->Phase = phase;
            while (Seen < static_cast<int>(phase) && !m_monitor->Cancelled())
                std::this_thread::yield();
        }
        Ended = true;
    }
    void AbortDoc() noexcept override {}
    void Watch(PrintMonitor* monitor) override {
        if (monitor)
            m_monitor = monitor;
    }
    std::atomic<int> Seen{0}; // the last phase the test saw
    std::atomic<bool> Ended{false};

private:
    PrintMonitor* m_monitor = nullptr;
};

TEST(BackgroundPrintPhase, TheProgressWindowSaysWhenTheServerHasTheWholeDocument) {
    TempFolder folder;
    const fs::path input = folder.Path() / "notes.txt";
    WriteLines(input, 3);
    struct QueueDevices final : PrintDevices {
        OpenDialog& Getfile() override { return Open; }
        PrinterDialog& CdlPrint() override { return Dialog; }
        Printer& PrinterObject() override { return Object; }
        PrintTarget Destination() override { return {false, QStringLiteral("Office")}; }
        Events Asked;
        FakeOpenDialog Open{Asked, {}};
        FakePrinterDialog Dialog{Asked};
        SendingPrinter Object;
    } queue;
    SendingPrinter& printer = queue.Object;
    queue.Open.Name = input.string();
    QWidget window;
    window.show();
    RecordingMessageBox messages;
    BackgroundPrint print(window, queue, messages);
    QSignalSpy busy(&print, &BackgroundPrint::busyChanged);
    print.PrintCommand();
    // The label is kept up to date before the window shows, too.
    const std::pair<PrintPhase, QString> said[]{
        {PrintPhase::Sending, "\nSending the document to the printer."},
        {PrintPhase::ServerHasAll, "\nThe printer has the whole document."},
    };
    for (const auto& [phase, text] : said) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return ProgressOf(window) && ProgressOf(window)->labelText().endsWith(text); },
            60000))
            << text.toStdString();
        EXPECT_TRUE(ProgressOf(window)->labelText().startsWith(
            "Printing notes.txt on the printer Office\n"))
            << ProgressOf(window)->labelText().toStdString();
        printer.Seen = static_cast<int>(phase);
    }
    ASSERT_TRUE(WaitForEnds(busy, 1));
    EXPECT_TRUE(printer.Ended);
    EXPECT_TRUE(messages.Calls.empty());
}

// Prints the file to the PDF through the print thread, as the Print button
// does, and gives what the user was told: each message box's text.
std::vector<QString> PrintAndTell(const fs::path& input, const fs::path& pdf, QRect* keptClear) {
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    window.show();
    PdfPrintDevices devices(QString::fromStdString(pdf.string()));
    devices.Open.Name = input.string();
    RecordingMessageBox messages;
    BackgroundPrint print(window, devices, messages);
    QSignalSpy busy(&print, &BackgroundPrint::busyChanged);
    print.PrintCommand();
    if (!WaitForEnds(busy, 1))
        return {"never ended"};
    std::vector<QString> told;
    for (const RecordingMessageBox::Call& call : messages.Calls) {
        told.push_back(call.Title + ": " + call.Text);
        if (call.Parent != &window || call.Icon != MessageIcon::Warning)
            told.push_back("not a warning over the window");
        *keptClear = call.KeepClear;
    }
    if (keptClear->isEmpty() || !keptClear->contains(window.frameGeometry()))
        told.push_back("placed over the window");
    return told;
}

// A print that fails once under way is told, once, in a box that stands
// clear of the window and its numbers; the earlier PDF stays as it was.
TEST(PrintFailureTest, AFolderGoneIsToldOnce) {
    TempFolder folder;
    const fs::path input = folder.Path() / "input.txt";
    WriteLines(input, 20);
    const fs::path pdf = folder.Path() / "gone" / "out.pdf";
    QRect keptClear;
    EXPECT_EQ(PrintAndTell(input, pdf, &keptClear),
              std::vector<QString>{"Not printed: The file input.txt could not be printed to:\n" +
                                   QString::fromStdString(pdf.string()) +
                                   "\n\nReason: its folder no longer exists."});
}

// In a child: the print under a file-size limit. Exits 0 when it failed as it
// should, else 1 with what went wrong on standard error.
[[noreturn]] void PrintPastAFileSizeLimit(const fs::path& folder) {
    // As main() does: past the limit, a write fails rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const fs::path pdf = folder / "out.pdf";
    QRect keptClear;
    const std::vector<QString> told = PrintAndTell(folder / "input.txt", pdf, &keptClear);
    const std::vector<QString> expected{
        "Not printed: The file input.txt could not be printed to:\n" +
        QString::fromStdString(pdf.string()) + "\n\nReason: the file is as large as it may be."};
    bool passed = told == expected;
    for (const QString& line : told)
        std::fprintf(stderr, "told: %s\n", line.toUtf8().constData());
    if (ReadBytes(pdf) != "an earlier print") {
        std::fprintf(stderr, "the earlier PDF changed\n");
        passed = false;
    }
    if (FolderNames(folder) != std::vector<std::string>{"input.txt", "out.pdf"}) {
        std::fprintf(stderr, "a file was left\n");
        passed = false;
    }
    std::_Exit(passed ? 0 : 1);
}

TEST(PrintFailureTest, AFileSizeLimitKeepsTheEarlierPdfByteForByteAndIsTold) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The child runs this test afresh: a folder that it finds again, in the
    // temporary home that it takes from its parent.
    const fs::path folder = MadeFolder(fs::path(std::getenv("HOME")) / "file-size-limit");
    WriteLines(folder / "input.txt", 4000);
    WriteBytes(folder / "out.pdf", "an earlier print");
    EXPECT_EXIT(PrintPastAFileSizeLimit(folder), ::testing::ExitedWithCode(0), "");
    fs::remove_all(folder);
}

class PrintWhileRunningTest : public Form1Fixture {
protected:
    void SetUp() override {
        WriteLines(m_input, 200000);
        m_print.Open.Name = m_input.string();
        m_form.show();
    }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }

    fs::path m_input{m_folder.Path() / "long.txt"};
};

TEST_F(PrintWhileRunningTest, TheWindowAnswersGenerateRunsAndPrintWaitsForTheEnd) {
    BackgroundPrint& print = m_form.Printing();
    QSignalSpy busy(&print, &BackgroundPrint::busyChanged);
    Button("CmdPrint")->click();
    ASSERT_TRUE(print.Busy());
    EXPECT_FALSE(Button("CmdPrint")->isEnabled());

    // The event loop runs while the lines are printed.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    QTest::qWait(200);
    EXPECT_GT(ticks, 5);
    EXPECT_TRUE(print.Busy());

    // Generate runs at once, whole, and is logged.
    Button("CmdLotto649")->click();
    EXPECT_NE(LogText().find("LOTTO 649 WINNERS:"), std::string::npos);
    EXPECT_FALSE(Find<QLabel>("Label2_0")->text().isEmpty());

    // A second Print meanwhile asks nothing, pressed or run.
    const Events before = m_print.Asked;
    Button("CmdPrint")->click();
    print.PrintCommand();
    EXPECT_EQ(m_print.Asked, before);

    print.CancelAndWait();
    EXPECT_FALSE(print.Busy());
    EXPECT_TRUE(Button("CmdPrint")->isEnabled());
    EXPECT_EQ(Ends(busy), 1);
}

TEST_F(PrintWhileRunningTest, QuitStopsThePrintLeavingNoPdfThenSaysFarewellAndEnds) {
    Button("CmdLotto649")->click();
    QSignalSpy busy(&m_form.Printing(), &BackgroundPrint::busyChanged);
    Button("CmdPrint")->click();
    ASSERT_TRUE(m_form.Printing().Busy());
    QTest::qWait(100);

    Button("CmdQuit")->click();
    // The print had ended, and left nothing, before the farewell came.
    EXPECT_EQ(Ends(busy), 1);
    EXPECT_FALSE(m_form.Printing().Busy());
    for (const std::string& name : FolderNames(m_folder.Path()))
        EXPECT_EQ(name.find("pdf"), std::string::npos) << name;
    ASSERT_EQ(m_messageBox.Calls.size(), 1u);
    EXPECT_EQ(m_messageBox.Calls[0].Title, QString("If you win a large amount of money..."));
    EXPECT_EQ(m_end.LogPresentAtEnd, std::vector<bool>{false});
}

// How the window is left while its print's progress dialog is up.
enum class Leaving { QuitButton, QuitMenuItem, TitleBarClose };

class LeaveWhilePrintingTest : public PrintWhileRunningTest,
                               public ::testing::WithParamInterface<Leaving> {
protected:
    // A click as the window system delivers it, which a modal dialog would stop.
    void ClickOnWindow(QWidget* control) {
        QTest::mouseClick(m_form.windowHandle(), Qt::LeftButton, {},
                          control->mapTo(&m_form, control->rect().center()));
    }
};

TEST_P(LeaveWhilePrintingTest, TheWindowTakesClicksAndKeysThenLeavingStopsThePrint) {
    BackgroundPrint& print = m_form.Printing();
    QSignalSpy busy(&print, &BackgroundPrint::busyChanged);
    Button("CmdPrint")->click();
    // A long print: its window comes once it has lasted half a second.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ProgressOf(m_form) && ProgressOf(m_form)->isVisible(); }, 60000));
    ASSERT_FALSE(ProgressOf(m_form)->isModal());
    // Nor over the window's controls.
    EXPECT_FALSE(ProgressOf(m_form)->frameGeometry().intersects(m_form.frameGeometry()));

    ClickOnWindow(Button("CmdLotto649"));
    EXPECT_NE(LogText().find("LOTTO 649 WINNERS:"), std::string::npos);
    m_form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    QTest::keyClick(m_form.windowHandle(), Qt::Key_A, Qt::AltModifier);
    ASSERT_NE(AboutWindow(), nullptr);
    EXPECT_TRUE(AboutWindow()->isVisible());
    EXPECT_TRUE(print.Busy());
    EXPECT_FALSE(Button("CmdPrint")->isEnabled());

    switch (GetParam()) {
    case Leaving::QuitButton:
        ClickOnWindow(Button("CmdQuit"));
        break;
    case Leaving::QuitMenuItem:
        m_form.findChild<QAction*>("quit")->trigger();
        break;
    case Leaving::TitleBarClose:
        m_form.close();
        break;
    }
    // The print had stopped, leaving nothing, before anything else.
    ASSERT_EQ(Ends(busy), 1);
    EXPECT_FALSE(print.Busy());
    EXPECT_EQ(ProgressOf(m_form), nullptr);
    for (const std::string& name : FolderNames(m_folder.Path()))
        EXPECT_EQ(name.find("pdf"), std::string::npos) << name;
    if (GetParam() == Leaving::TitleBarClose) {
        // No farewell, and the log stays, as after any title-bar close.
        EXPECT_TRUE(m_messageBox.Calls.empty());
        EXPECT_TRUE(m_end.LogPresentAtEnd.empty());
        EXPECT_TRUE(LogExists());
    } else {
        ASSERT_EQ(m_messageBox.Calls.size(), 1u);
        EXPECT_EQ(m_messageBox.Calls[0].Title, QString("If you win a large amount of money..."));
        EXPECT_EQ(m_end.LogPresentAtEnd, std::vector<bool>{false});
    }
    AboutWindow()->close();
}

std::string LeavingName(const ::testing::TestParamInfo<Leaving>& info) {
    switch (info.param) {
    case Leaving::QuitButton:
        return "QuitButton";
    case Leaving::QuitMenuItem:
        return "QuitMenuItem";
    case Leaving::TitleBarClose:
        return "TitleBarClose";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeaveWhilePrintingTest,
                         ::testing::Values(Leaving::QuitButton, Leaving::QuitMenuItem,
                                           Leaving::TitleBarClose),
                         LeavingName);

} // namespace
