// A 20 MB text file printed to PDF through the Print command's print thread,
// against the same print on the GUI thread as it was before: the event loop's
// longest gap meanwhile, and the two prints' times, paired in one run.
#include "tests/support/print_steps.h"
#include "ui/common/message_box.h"
#include "ui/print/background_print.h"
#include "ui/print/print_devices.h"
#include "ui/printer/print_destination.h"
#include "ui/printer/qt_printer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using namespace quorvane;

namespace {

// Takes the place of the Open dialog: ShowOpen returns at once and FileName gives the path fixed
// at construction, so a print runs with nobody to click.
class ChosenFile final : public OpenDialog {
public:
    explicit ChosenFile(std::string name) : m_name(std::move(name)) {}
    void ShowOpen() override {}
    std::string FileName() const override { return m_name; }

private:
    std::string m_name;
};

class Accepting final : public PrinterDialog {
public:
    void ShowPrinter() override {}
};

// Both prints share one set of these devices, so the text, the resolution and the PDF's path are
// the same for each.
class PdfDevices final : public PrintDevices {
public:
    PdfDevices(const std::string& text, const QString& pdf) : m_open(text) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(pdf);
    }
    OpenDialog& Getfile() override { return m_open; }
    PrinterDialog& CdlPrint() override { return m_dialog; }
    Printer& PrinterObject() override { return m_object; }
    PrintTarget Destination() override { return PrintDestination(m_printer); }

private:
    ChosenFile m_open;
    Accepting m_dialog;
    // Must stay declared above m_object, which is built from it.
    QPrinter m_printer{QPrinter::HighResolution};
    QtPrinter m_object{m_printer};
};

// Winners-log lines, 60 bytes each, to the given size.
void WriteText(const std::filesystem::path& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    const std::string line = "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45    \r\n";
    // Writes whole lines only, so the file can pass the given size by less than one line.
    for (std::size_t written = 0; written < bytes; written += line.size())
        out << line;
}

void BM_PrintTwentyMegabytesOnThePrintThread(benchmark::State& state) {
    // Declared first, so destroyed last: the folder and its files outlast the devices and the
    // print that use them.
    QTemporaryDir folder;
    const std::string text = folder.filePath("twenty.txt").toStdString();
    WriteText(text, 20u << 20);
    const QString pdf = folder.filePath("twenty.pdf");
    PdfDevices devices(text, pdf);
    QWidget window;
    QtMessageBox messages;
    BackgroundPrint print(window, devices, messages);

    double threadSeconds = 0, guiSeconds = 0, longestGapMs = 0;
    for (auto _ : state) {
        // Before: the whole print inside the click, on the GUI thread.
        QElapsedTimer clock;
        clock.start();
        testing::PrintChosenFile(devices.Getfile(), devices.CdlPrint(), devices.PrinterObject());
        guiSeconds += clock.elapsed() / 1000.0;

        // Now: the event loop runs on while the print thread prints.
        QEventLoop loop;
        // With the loop as context object, the connection ends with this iteration's loop, and a
        // later iteration cannot call quit() on a dead one.
        QObject::connect(&print, &BackgroundPrint::busyChanged, &loop, [&](bool busy) {
            if (!busy)
                loop.quit();
        });
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // The time between two ticks, in nanoseconds. The timer's own 1 ms is part of it, so
            // even an idle loop shows a gap of about 1 ms.
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        clock.restart();
        print.PrintCommand();
        // Started once PrintCommand has returned: the time spent in that call counts towards
        // threadSeconds, but not towards the longest gap.
        sinceTick.start();
        tick.start(1);
        loop.exec();
        threadSeconds += clock.elapsed() / 1000.0;
        // The worst gap of all iterations, not a mean: 12,500,000 ns is kept as 12.5 ms unless an
        // earlier one was longer.
        longestGapMs = std::max(longestGapMs, longest / 1e6);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["gui_thread_s"] = guiSeconds / n;
    state.counters["print_thread_s"] = threadSeconds / n;
    // Above 1 the print thread is the slower: 6 s against 5 s gives 1.2.
    state.counters["time_ratio"] = threadSeconds / guiSeconds;
    state.counters["longest_gap_ms"] = longestGapMs;
    // The size is that of the print thread's PDF, as it prints second to the same path. file_size
    // throws if there is no such file.
    state.counters["pdf_mb"] =
        static_cast<double>(std::filesystem::file_size(pdf.toStdString())) / (1 << 20);
}

} // namespace

// One iteration is one pair of prints, so the time reported spans both, and the counters tell them
// apart. Real time is used because the GUI thread's CPU time would leave out the print thread's
// work.
BENCHMARK(BM_PrintTwentyMegabytesOnThePrintThread)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
