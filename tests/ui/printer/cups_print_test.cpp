// Printing to a real print queue, the test's own print server's, through the
// real QtPrinter: what the queue's device wrote is read back with pdftotext.
#include "app/print_stopper.h"
#include "tests/fakes/recording_message_box.h"
#include "tests/fakes/recording_printer.h"
#include "tests/support/built_plugins.h"
#include "tests/support/cups_server.h"
#include "tests/support/ipp_proxy.h"
#include "tests/support/print_modal_answer.h"
#include "tests/support/print_steps.h"
#include "tests/support/temp_folder.h"
#include "ui/print/background_print.h"
#include "ui/print/print_devices.h"
#include "ui/print/print_dialogs.h"
#include "ui/print/queue_library.h"
#include "ui/printer/print_destination.h"
#include "ui/printer/qt_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;
using namespace quorvane::testing;
namespace fs = std::filesystem;

// Qt's printer device for a queue asks libcups for the queue's PPD cache,
// whose few strings libcups never frees: not this program's leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

namespace {

constexpr const char* kPlugin = QUORVANE_APP_DIR "/libquorvane_queue.so";
// Qt's key for the printer dialog's job options.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

class AcceptingDialog final : public PrinterDialog {
public:
    void ShowPrinter() override {}
};

// When the user presses Cancel.
enum class Cancel { Never, PartWay, AfterTheLastPage, ServerStalled, AsTheDocumentArrives };

// The real printer, with the user's Cancel at the chosen moment.
class CancellingPrinter final : public Printer {
public:
    CancellingPrinter(Printer& inner, PrintMonitor& monitor, const CupsServer& server, Cancel when)
        : m_inner(inner), m_monitor(monitor), m_server(server), m_when(when) {}
    void SetDocumentName(std::string_view name) override { m_inner.SetDocumentName(name); }
    void SetOrientation(PageOrientation o) override { m_inner.SetOrientation(o); }
    void Watch(PrintMonitor* monitor) override { m_inner.Watch(monitor); }
    void PrintLinePiece(std::string_view text, bool last) override {
        m_inner.PrintLinePiece(text, last);
        if (m_when == Cancel::PartWay && last && ++m_lines == 100)
            m_monitor.Cancel = true;
    }
    void EndDoc() override {
        std::optional<std::jthread> user;
        switch (m_when) {
        case Cancel::Never:
        case Cancel::PartWay:
            break;
        case Cancel::AfterTheLastPage:
            m_monitor.Cancel = true;
            break;
        case Cancel::ServerStalled:
            m_server.Stall();
            user.emplace([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                m_monitor.Cancel = true;
            });
            break;
        case Cancel::AsTheDocumentArrives:
            // The server has made the job and takes in its document.
            user.emplace([this](std::stop_token stop) {
                while (!stop.stop_requested() && !m_server.Receiving())
                    std::this_thread::yield();
                if (stop.stop_requested())
                    return;
                m_server.Stall();
                m_monitor.Cancel = true;
            });
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        try {
            m_inner.EndDoc();
        } catch (...) {
            Waited = std::chrono::steady_clock::now() - start;
            throw;
        }
    }
    void AbortDoc() noexcept override { m_inner.AbortDoc(); }

    std::chrono::steady_clock::duration Waited{};

private:
    Printer& m_inner;
    PrintMonitor& m_monitor;
    const CupsServer& m_server;
    Cancel m_when;
    int m_lines = 0;
};

std::string PdfText(const fs::path& pdf) {
    QProcess process;
    process.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return "(pdftotext failed)";
    return process.readAllStandardOutput().toStdString();
}

// Every file in the folder, with its bytes.
std::map<fs::path, std::string> Contents(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "";
    return files;
}

class CupsPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_server.Missing().empty())
            GTEST_SKIP() << m_server.Missing();
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-v"});
        if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
            GTEST_SKIP() << "pdftotext is missing (Debian's poppler-utils)";
        // The print's own file goes in $TMPDIR, beside one of someone else's.
        if (const char* old = std::getenv("TMPDIR"))
            m_oldTmpdir = old;
        ::setenv("TMPDIR", MadeFolder(m_folder.Path() / "tmpdir").c_str(), 1);
        WriteBytes(m_folder.Path() / "tmpdir/unrelated", "someone else's");
        fs::create_directory(m_folder.Path() / "log");
        WriteBytes(m_folder.Path() / "log/print.txt", "Lotto 649: 3 12 19 27 38 45\n\n");
        std::string text;
        for (int i = 1; i <= kLines; ++i)
            text += "line " + std::to_string(i) + " of the file\n";
        WriteBytes(File(), text);
        // A document of some hundred kilobytes, longer for the server to take in.
        std::string longer;
        for (int i = 1; i <= 20 * kLines; ++i)
            longer += "line " + std::to_string(i) + " of the longer file\n";
        WriteBytes(LongerFile(), longer);
        m_printer.setPrinterName(CupsServer::kQueue);
    }
    void TearDown() override {
        if (m_oldTmpdir)
            ::setenv("TMPDIR", m_oldTmpdir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    fs::path File() const { return m_folder.Path() / "lines.txt"; }
    fs::path LongerFile() const { return m_folder.Path() / "longer.txt"; }

    static constexpr int kLines = 2000;
    CupsServer m_server;
    TempFolder m_folder;
    std::optional<std::string> m_oldTmpdir;
    // The built plugin, its job record in the test's folder.
    fs::path Record() const { return m_server.Folder() / "job-record"; }
    QueueLibrary m_queues{{kPlugin}, Record()};
    QPrinter m_printer{QPrinter::HighResolution};
    QtPrinter m_qtPrinter{m_printer, &m_queues};
};

TEST_F(CupsPrintTest, ACancelledJobPrintsNothingAndTheNextPrintComesOutWhole) {
    ASSERT_EQ(m_printer.outputFormat(), QPrinter::NativeFormat) << "the queue is Qt's too";
    const struct {
        const char* name;
        Cancel when;
    } cases[] = {
        {"printed whole", Cancel::Never},
        {"Cancel part-way", Cancel::PartWay},
        {"Cancel after the last page", Cancel::AfterTheLastPage},
        {"Cancel with the server stalled", Cancel::ServerStalled},
        {"Cancel as the server takes in the document", Cancel::AsTheDocumentArrives},
    };
    const std::map<fs::path, std::string> before = Contents(m_folder.Path());
    for (const auto& c : cases) {
        for (const Cancel when : {c.when, Cancel::Never}) {
            SCOPED_TRACE(std::string(c.name) + (when == Cancel::Never ? ", then a print" : ""));
            fs::remove(m_server.Output());
            const std::size_t jobsBefore = m_server.Jobs().size();
            PrintMonitor monitor;
            CancellingPrinter printer(m_qtPrinter, monitor, m_server, when);
            AcceptingDialog dialog;
            TextFilePrint print(when == Cancel::AsTheDocumentArrives ? LongerFile() : File(),
                                printer);
            ASSERT_TRUE(print.ShowPrinterDialog(dialog));
            const bool printed = print.Print(&monitor);
            if (when == Cancel::AsTheDocumentArrives && !monitor.Cancelled()) {
                // On a machine this busy the whole document went in before the
                // watcher saw it arrive: no Cancel was pressed, nothing to check.
                std::cout << "note: " << c.name << ": the moment passed unseen\n";
                m_server.Resume();
                m_server.SettledJobs(std::chrono::milliseconds(0));
                continue;
            }
            EXPECT_EQ(printed, when == Cancel::Never);
            EXPECT_LT(printer.Waited, std::chrono::seconds(20))
                << "Cancel waits for a stalled server a few seconds at most";
            std::this_thread::sleep_for(std::chrono::milliseconds(when == Cancel::Never ? 0 : 500));
            m_server.Resume();
            {
                // The next run cancels what the stalled server left held.
                QueueLibrary next{{kPlugin}, Record()};
                next.CancelLeftJobs();
            }

            // A job cancelled too late would show within the second.
            std::vector<CupsServer::Job> jobs =
                m_server.SettledJobs(std::chrono::milliseconds(when == Cancel::Never ? 0 : 1500));
            jobs.erase(jobs.begin(), jobs.begin() + static_cast<std::ptrdiff_t>(jobsBefore));
            if (when == Cancel::Never) {
                ASSERT_EQ(jobs.size(), 1u) << m_server.Log();
                EXPECT_EQ(jobs[0].State, IPP_JSTATE_COMPLETED) << m_server.Log();
                EXPECT_EQ(jobs[0].Title, "lines.txt");
                const std::string text = PdfText(m_server.Output());
                std::size_t at = 0;
                for (int i = 1; i <= kLines; ++i) {
                    const std::string line = "line " + std::to_string(i) + " of the file\n";
                    at = text.find(line, at);
                    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line;
                }
            } else {
                for (const CupsServer::Job& job : jobs)
                    EXPECT_EQ(job.State, IPP_JSTATE_CANCELED) << "job " << job.Id;
                if (when == Cancel::AsTheDocumentArrives) {
                    EXPECT_EQ(jobs.size(), 1u) << "the job the server had made";
                }
                EXPECT_FALSE(fs::exists(m_server.Output())) << "nothing printed";
            }
            EXPECT_EQ(Contents(m_folder.Path()), before)
                << "the file, the winners log and $TMPDIR are as they were";
        }
    }
}

TEST_F(CupsPrintTest, TheJobCarriesThePrinterDialogsChoices) {
    // As the printer dialog leaves them on the QPrinter, its Properties
    // window's through the option list that Qt's own engine sends.
    m_printer.setCopyCount(2);
    m_printer.setCollateCopies(true);
    m_printer.setDuplex(QPrinter::DuplexLongSide);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.printEngine()->setProperty(kCupsOptions, QStringList{"job-priority", "73"});
    m_printer.setPrintRange(QPrinter::PageRange);
    m_printer.setPageRanges(QPageRanges::fromString("2"));
    AcceptingDialog dialog;
    PrintTextFile(File(), dialog, m_qtPrinter);
    const std::vector<CupsServer::Job> jobs = m_server.SettledJobs(std::chrono::milliseconds(0));
    ASSERT_EQ(jobs.size(), 1u) << m_server.Log();
    EXPECT_EQ(jobs[0].State, IPP_JSTATE_COMPLETED) << m_server.Log();
    const std::string attributes = m_server.JobAttributes(jobs[0].Id);
    for (const char* expected : {"copies=2\n", "sides=two-sided-long-edge\n", "job-priority=73\n",
                                 "Collate=true\n", "media=A4\n"})
        EXPECT_NE(attributes.find(expected), std::string::npos) << expected << "\n" << attributes;
    // Only the second page was painted: lines from its middle, none of the first page's.
    const std::string text = PdfText(m_server.Output());
    EXPECT_EQ(text.find("line 1 of the file\n"), std::string::npos);
    EXPECT_NE(text.find("line 100 of the file\n"), std::string::npos);
    EXPECT_EQ(text.find("line 1000 of the file\n"), std::string::npos);
}

// The user's case: a queue whose own paper is not the region's, chosen in
// the printer dialog for one print, then a PDF chosen in the next dialog.
// That dialog proposes a PDF file, not a folder, though the printer came to
// it with no file, and the PDF is on the region's paper, not the queue's.
TEST(CupsPrinterDialog, APdfAfterAQueueIsOnTheRegionsPaperInTheFileProposed) {
    CupsServer server;
    if (!server.Missing().empty())
        GTEST_SKIP() << server.Missing();
    const QPageSize region = LocalePaper();
    const char* const queuePaper = region.id() == QPageSize::Letter ? "A4" : "Letter";
    QProcess lpadmin;
    lpadmin.start("/usr/sbin/lpadmin",
                  {"-p", CupsServer::kQueue, "-o", QString("PageSize=") + queuePaper});
    lpadmin.waitForFinished(60000);
    ASSERT_EQ(lpadmin.exitCode(), 0) << server.Log();
    TempFolder folder;
    WriteBytes(folder.Path() / "first.txt", "to the queue\n");
    WriteBytes(folder.Path() / "notes.txt", "to a PDF\n");
    // In the documents folder where the test's home has one.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed =
        (QFileInfo(documents).isDir() ? documents : QDir::homePath()) + "/notes.pdf";
    QFile::remove(proposed);

    QtPrintDevices devices({}, nullptr, BuiltPrinterPlugin(), {kPlugin}, folder.Path() / "jobs");
    std::vector<QString> shownFiles;
    std::vector<QString> shownQueues;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>("printers");
        shownFiles.push_back(dialog.findChild<QLineEdit*>("filename")->text());
        shownQueues.push_back(printers->currentText());
        // First the queue, then Print to File, the last entry.
        printers->setCurrentIndex(shownFiles.size() == 1 ? printers->findText(CupsServer::kQueue)
                                                         : printers->count() - 1);
        dialog.accept();
    });
    PrintTextFile(folder.Path() / "first.txt", devices.CdlPrint(), devices.PrinterObject());
    const std::vector<CupsServer::Job> jobs = server.SettledJobs(std::chrono::milliseconds(0));
    ASSERT_EQ(jobs.size(), 1u) << server.Log();
    EXPECT_NE(server.JobAttributes(jobs[0].Id).find(std::string("media=") + queuePaper + "\n"),
              std::string::npos)
        << "the queue's own paper";

    PrintTextFile(folder.Path() / "notes.txt", devices.CdlPrint(), devices.PrinterObject());
    ASSERT_EQ(shownFiles.size(), 2u);
    EXPECT_EQ(shownQueues[1], CupsServer::kQueue) << "the last print's queue";
    EXPECT_EQ(shownFiles[1], proposed);
    ASSERT_TRUE(QFile::exists(proposed));
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {proposed});
    pdfinfo.waitForFinished(30000);
    const QSize points = region.sizePoints();
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QString("%1 x %2 pts").arg(points.width()).arg(points.height())))
        << info.toStdString();
    QFile::remove(proposed);
}

// The Print button's devices on the fixture's printer, the dialogs answered at once.
class QueueDevices final : public PrintDevices {
public:
    QueueDevices(Printer& printer, std::string file)
        : m_printer(printer), m_open(m_asked, std::move(file)) {}
    OpenDialog& Getfile() override { return m_open; }
    PrinterDialog& CdlPrint() override { return m_dialog; }
    Printer& PrinterObject() override { return m_printer; }
    PrintTarget Destination() override { return {false, CupsServer::kQueue}; }

private:
    Printer& m_printer;
    Events m_asked;
    FakeOpenDialog m_open;
    FakePrinterDialog m_dialog{m_asked};
};

// The user's Cancel, on a thread of its own, once `ready` holds.
template <typename Ready> std::jthread CancelWhen(PrintMonitor& monitor, Ready ready) {
    return std::jthread([&monitor, ready](std::stop_token stop) {
        while (!stop.stop_requested() && !ready())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        monitor.Cancel = true;
    });
}

// The server has the whole document, and its answer is slow to come: the job
// is ours to release, so Cancel still wins, and the job is cancelled before
// the print returns, so that no ending leaves it held.
TEST_F(CupsPrintTest, CancelWinsOnceTheServerHasTheWholeDocument) {
    IppProxy proxy((m_server.Folder() / "proxy.sock").string(), m_server.Socket());
    proxy.DelayAnswer(IPP_OP_SEND_DOCUMENT, std::chrono::seconds(20));
    const ServerAt at(proxy.Socket());
    PrintMonitor monitor;
    const auto since = std::make_shared<std::chrono::steady_clock::time_point>();
    // Time enough for a job nobody held to print.
    const std::jthread user = CancelWhen(monitor, [this, since] {
        if (*since == std::chrono::steady_clock::time_point() && m_server.HasDocument())
            *since = std::chrono::steady_clock::now();
        return *since != std::chrono::steady_clock::time_point() &&
               std::chrono::steady_clock::now() - *since > std::chrono::milliseconds(1500);
    });
    AcceptingDialog dialog;
    TextFilePrint print(File(), m_qtPrinter);
    ASSERT_TRUE(print.ShowPrinterDialog(dialog));
    EXPECT_FALSE(print.Print(&monitor));
    const std::vector<CupsServer::Job> jobs = m_server.Jobs();
    ASSERT_EQ(jobs.size(), 1u) << m_server.Log();
    EXPECT_EQ(jobs[0].State, IPP_JSTATE_CANCELED) << m_server.Log();
    EXPECT_FALSE(monitor.CancelTooLate);
    EXPECT_FALSE(fs::exists(m_server.Output())) << "nothing printed";
}

// Release-Job has gone out and its answer is slow: the job prints meanwhile,
// and the progress window says that a Cancel after that came too late.
TEST_F(CupsPrintTest, ACancelAfterThePrinterHadItAllIsToldLate) {
    IppProxy proxy((m_server.Folder() / "proxy.sock").string(), m_server.Socket());
    proxy.DelayAnswer(IPP_OP_RELEASE_JOB, std::chrono::seconds(20));
    const ServerAt at(proxy.Socket());
    QWidget window;
    window.show();
    QueueDevices devices(m_qtPrinter, File().string());
    RecordingMessageBox messages;
    BackgroundPrint printing(window, devices, messages);
    // The progress window shows once the print has lasted half a second, as
    // the slow answer makes it; the user presses its Cancel then.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const std::vector<CupsServer::Job> jobs = m_server.Jobs();
        auto* progress = window.findChild<QProgressDialog*>();
        if (jobs.empty() || jobs[0].State != IPP_JSTATE_COMPLETED || !progress ||
            !progress->isVisible())
            return;
        poll.stop();
        emit progress->canceled(); // the Cancel button
    });
    QObject::connect(&printing, &BackgroundPrint::busyChanged, [&](bool busy) {
        if (!busy)
            QCoreApplication::exit(0);
    });
    printing.PrintCommand();
    poll.start(10);
    QApplication::exec();
    EXPECT_EQ(proxy.Delayed(), 1);
    auto* told = window.findChild<QProgressDialog*>("PrintProgress");
    ASSERT_TRUE(told) << "the progress window stays to say so";
    EXPECT_TRUE(told->isVisible());
    EXPECT_TRUE(told->labelText().contains("Cancel came too late"))
        << told->labelText().toStdString();
}

// Quit, or a signal that ends the program, while the document goes to the
// server: by the end the job is cancelled, none of ours left held.
TEST_F(CupsPrintTest, AnEndingMidSendLeavesNoJobHeld) {
    IppProxy proxy((m_server.Folder() / "proxy.sock").string(), m_server.Socket());
    proxy.DelayAnswer(IPP_OP_SEND_DOCUMENT, std::chrono::seconds(20));
    const ServerAt at(proxy.Socket());
    for (const bool signal : {false, true}) {
        SCOPED_TRACE(signal ? "SIGTERM" : "Quit");
        const std::size_t before = m_server.Jobs().size();
        const int sent = proxy.Delayed();
        QWidget window;
        QueueDevices devices(m_qtPrinter, LongerFile().string());
        RecordingMessageBox messages;
        BackgroundPrint printing(window, devices, messages);
        const PrintStopper stopper(printing);
        printing.PrintCommand();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (proxy.Delayed() == sent)
                return;
            poll.stop();
            if (signal) {
                ::kill(::getpid(), SIGTERM);
            } else {
                printing.CancelAndWait(); // as the quit sequence does
                QCoreApplication::exit(0);
            }
        });
        poll.start(10);
        EXPECT_EQ(QApplication::exec(), signal ? 128 + SIGTERM : 0);
        EXPECT_FALSE(printing.Busy());
        std::vector<CupsServer::Job> jobs = m_server.Jobs();
        jobs.erase(jobs.begin(), jobs.begin() + static_cast<std::ptrdiff_t>(before));
        ASSERT_EQ(jobs.size(), 1u) << m_server.Log();
        EXPECT_EQ(jobs[0].State, IPP_JSTATE_CANCELED) << m_server.Log();
    }
}

// A hold the user chose in the printer dialog is theirs: the job stays held.
TEST_F(CupsPrintTest, TheUsersOwnHoldStays) {
    m_printer.printEngine()->setProperty(kCupsOptions, QStringList{"job-hold-until", "indefinite"});
    AcceptingDialog dialog;
    PrintTextFile(File(), dialog, m_qtPrinter);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<CupsServer::Job> jobs = m_server.Jobs();
    ASSERT_EQ(jobs.size(), 1u) << m_server.Log();
    EXPECT_EQ(jobs[0].State, IPP_JSTATE_HELD) << m_server.Log();
    EXPECT_NE(m_server.JobAttributes(jobs[0].Id).find("job-hold-until=indefinite\n"),
              std::string::npos);
}

// At start, the jobs an ended run left held are cancelled, from its record;
// a run still going keeps its own.
TEST_F(CupsPrintTest, TheNextStartCancelsWhatAnEndedRunLeftHeld) {
    m_printer.printEngine()->setProperty(kCupsOptions, QStringList{"job-hold-until", "indefinite"});
    AcceptingDialog dialog;
    PrintTextFile(File(), dialog, m_qtPrinter);
    PrintTextFile(File(), dialog, m_qtPrinter);
    const std::vector<CupsServer::Job> held = m_server.Jobs();
    ASSERT_EQ(held.size(), 2u) << m_server.Log();
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // pid 1 never ends.
    WriteBytes(Record(), m_server.Socket() + "\t0\t" + std::to_string(held[0].Id) + "\t" +
                             std::to_string(ended) + "\n" + m_server.Socket() + "\t0\t" +
                             std::to_string(held[1].Id) + "\t1\n");
    {
        QueueLibrary next{{kPlugin}, Record()};
        next.CancelLeftJobs();
    }
    const std::vector<CupsServer::Job> jobs = m_server.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].State, IPP_JSTATE_CANCELED) << "the ended run's";
    EXPECT_EQ(jobs[1].State, IPP_JSTATE_HELD) << "the running one's";
    EXPECT_EQ(ReadBytes(Record()),
              m_server.Socket() + "\t0\t" + std::to_string(held[1].Id) + "\t1\n");
}

// A print server that takes the connection and never answers: the printer
// dialog opens at once all the same, with printing to a PDF file, and this
// thread's libcups is back at the server afterwards.
TEST(SilentPrintServer, ThePrinterDialogOpensAtOnce) {
    const TempFolder folder;
    IppProxy silent((folder.Path() / "silent.sock").string(), "");
    const ServerAt at(silent.Socket());
    QtPrintDevices devices({}, nullptr, BuiltPrinterPlugin(), {kPlugin}, folder.Path() / "jobs");
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::duration> shown;
    QString note;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        shown = std::chrono::steady_clock::now() - start;
        if (auto* line = dialog.findChild<QLabel*>("PrinterDialogNote"); line && line->isVisible())
            note = line->text();
        dialog.reject();
    });
    devices.PrinterObject().SetDocumentName("lines.txt"); // the printer is made
    EXPECT_THROW(devices.CdlPrint().ShowPrinter(), DialogCancelled);
    ASSERT_TRUE(shown);
    EXPECT_LT(*shown, std::chrono::seconds(20)) << "the dialog waited for the silent server";
    EXPECT_TRUE(note.contains("does not answer")) << "the dialog says why it lists no printer";
    EXPECT_EQ(std::string(cupsServer()), silent.Socket());
}

// Without the print queues' plugin, a PDF still prints, and the user is told once.
TEST(MissingQueuePlugin, APdfStillPrintsAndTheUserIsToldOnce) {
    const TempFolder folder;
    WriteBytes(folder.Path() / "lines.txt", "line 1\nline 2\n");
    RecordingMessageBox messages;
    QtPrintDevices devices({}, &messages, BuiltPrinterPlugin(), {folder.Path() / "no-plugin.so"},
                           folder.Path() / "jobs");
    const fs::path pdf = folder.Path() / "lines.pdf";
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        // Qt's own field for the file's name.
        if (auto* name = dialog.findChild<QLineEdit*>("filename"))
            name->setText(QString::fromStdString(pdf.string()));
        dialog.accept();
    });
    for (int print = 0; print < 2; ++print) {
        TextFilePrint file(folder.Path() / "lines.txt", devices.PrinterObject());
        ASSERT_TRUE(file.ShowPrinterDialog(devices.CdlPrint()));
        EXPECT_TRUE(file.Print());
        EXPECT_NE(PdfText(pdf).find("line 2"), std::string::npos) << pdf;
        fs::remove(pdf);
    }
    ASSERT_EQ(messages.Calls.size(), 1u);
    EXPECT_TRUE(messages.Calls[0].Text.contains("PDF"));
}

// Without the printer plugin nothing is printed and no printer dialog opens:
// each print says so, once, and tries the plugin again, so that one comes out
// once the plugin is there.
TEST(MissingPrinterPlugin, NothingPrintsEachPrintSaysSoOnceAndTriesAgain) {
    const TempFolder folder;
    WriteBytes(folder.Path() / "lines.txt", "line 1\nline 2\n");
    const fs::path plugin = folder.Path() / "libquorvane_printer.so";
    RecordingMessageBox messages;
    QtPrintDevices devices({}, &messages, {plugin}, {kPlugin}, folder.Path() / "jobs");
    const fs::path pdf = folder.Path() / "lines.pdf";
    int dialogs = 0;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        ++dialogs;
        if (auto* name = dialog.findChild<QLineEdit*>("filename"))
            name->setText(QString::fromStdString(pdf.string()));
        dialog.accept();
    });
    for (std::size_t print = 1; print <= 2; ++print) {
        TextFilePrint file(folder.Path() / "lines.txt", devices.PrinterObject());
        EXPECT_FALSE(file.ShowPrinterDialog(devices.CdlPrint()));
        EXPECT_FALSE(file.Print());
        ASSERT_EQ(messages.Calls.size(), print);
        EXPECT_TRUE(messages.Calls.back().Text.contains("could not be loaded"));
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(devices.Destination().Name.isEmpty());

    fs::copy_file(BuiltPrinterPlugin().front(), plugin);
    TextFilePrint file(folder.Path() / "lines.txt", devices.PrinterObject());
    ASSERT_TRUE(file.ShowPrinterDialog(devices.CdlPrint()));
    EXPECT_TRUE(file.Print());
    EXPECT_NE(PdfText(pdf).find("line 2"), std::string::npos) << pdf;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(messages.Calls.size(), 2u);
}

} // namespace
