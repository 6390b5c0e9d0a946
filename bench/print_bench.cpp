// Printing a long winners log to a PDF file through the printer object.
#include "log/winners_log.h"
#include "tests/fakes/memory_board.h"
#include "tests/support/cups_server.h"
#include "tests/support/print_steps.h"
#include "ui/print/queue_library.h"
#include "ui/printer/qt_printer.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/resource.h>

using namespace quorvane;
using quorvane::testing::MemoryBoard;
using quorvane::testing::PrintTextFile;

namespace {

class AcceptingDialog final : public PrinterDialog {
public:
    void ShowPrinter() override {}
};

// A winners log of the given number of lines (two per entry), games alternating.
void WriteWinnersLog(const std::filesystem::path& path, int lines) {
    const MemoryBoard lotto{"3", "12", "19", "27", "38", "45"};
    const MemoryBoard super{"2", "9", "15", "21", "33", "40", "47"};
    std::ofstream out(path, std::ios::binary);
    for (int entry = 0; entry < lines / 2; ++entry)
        out << (entry % 2 == 0 ? WinnersEntry(kLotto649, lotto) : WinnersEntry(kSuper7, super));
}

// QUORVANE_PRINT_BENCH_DIR keeps the log and the PDF there, for comparing them
// with other tools; otherwise both go to a temporary folder.
void BM_PrintToPdf(benchmark::State& state) {
    QTemporaryDir temporary;
    const char* kept = std::getenv("QUORVANE_PRINT_BENCH_DIR");
    const std::filesystem::path folder = kept ? kept : temporary.path().toStdString();
    const int lines = static_cast<int>(state.range(0));
    const std::filesystem::path log = folder / ("winners-" + std::to_string(lines) + ".txt");
    WriteWinnersLog(log, lines);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((folder / "quorvane.pdf").string()));
    QtPrinter printerObject(printer);
    AcceptingDialog dialog;
    for (auto _ : state)
        PrintTextFile(log, dialog, printerObject);
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["pdf_bytes"] =
        static_cast<double>(std::filesystem::file_size(folder / "quorvane.pdf"));
}

// One line of the given number of megabytes, words of eight letters and a
// space: the worst a careless export can hand the Print button. The counter
// is the process's peak resident memory, which a flat print keeps near that
// of a small file.
void BM_PrintLongLineToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path text = folder.path().toStdString() + "/line.txt";
    {
        std::string block;
        for (int i = 0; block.size() < (1 << 20); ++i)
            block += "abcdefg" + std::string(1, static_cast<char>('a' + i % 26)) + ' ';
        block.resize(1 << 20);
        std::ofstream out(text, std::ios::binary);
        for (int i = 0; i < state.range(0); ++i)
            out << block;
        out << "\n";
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("line.pdf"));
    QtPrinter printerObject(printer);
    AcceptingDialog dialog;
    for (auto _ : state)
        PrintTextFile(text, dialog, printerObject);
    state.SetBytesProcessed(state.iterations() * state.range(0) * (1 << 20));
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["pdf_mb"] =
        static_cast<double>(QFileInfo(folder.filePath("line.pdf")).size()) / (1 << 20);
}

// The same winners log printed to a print queue, a private print server's,
// and to a PDF file, taking turns in one process. `ratio` is the median over
// the pairs of the queue's time over the PDF's: a print to a queue returns
// once the server holds the whole job. queue_ms and pdf_ms are the means.
void BM_PrintToQueueOverPdf(benchmark::State& state) {
    const quorvane::testing::CupsServer server;
    if (!server.Missing().empty()) {
        state.SkipWithError(server.Missing().c_str());
        return;
    }
    QTemporaryDir folder;
    const int lines = static_cast<int>(state.range(0));
    const std::filesystem::path log = folder.path().toStdString() + "/winners.txt";
    WriteWinnersLog(log, lines);
    QPrinter toPdf(QPrinter::HighResolution);
    toPdf.setOutputFormat(QPrinter::PdfFormat);
    toPdf.setOutputFileName(folder.filePath("winners.pdf"));
    QPrinter toQueue(QPrinter::HighResolution);
    toQueue.setPrinterName(quorvane::testing::CupsServer::kQueue);
    // The same paper for both, whatever the queue's default.
    toQueue.setPageSize(toPdf.pageLayout().pageSize());
    QtPrinter pdfObject(toPdf);
    QueueLibrary queues({QUORVANE_QUEUE_PLUGIN}, server.Folder() / "job-record");
    QtPrinter queueObject(toQueue, &queues);
    AcceptingDialog dialog;
    const auto time = [&](Printer& printer) {
        const auto start = std::chrono::steady_clock::now();
        TextFilePrint print(log, printer);
        PrintMonitor monitor;
        if (!print.ShowPrinterDialog(dialog) || !print.Print(&monitor))
            state.SkipWithError("the print failed");
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    std::vector<double> ratios;
    double queueMs = 0;
    double pdfMs = 0;
    for (auto _ : state) {
        const double queue = time(queueObject);
        const double pdf = time(pdfObject);
        queueMs += queue;
        pdfMs += pdf;
        ratios.push_back(queue / pdf);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["queue_ms"] = queueMs / static_cast<double>(ratios.size());
    state.counters["pdf_ms"] = pdfMs / static_cast<double>(ratios.size());
}

} // namespace

BENCHMARK(BM_PrintToQueueOverPdf)->Arg(40000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintLongLineToPdf)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintToPdf)->Arg(40000)->Unit(benchmark::kMillisecond);
// The large one is there for measuring peak memory against the small one.
BENCHMARK(BM_PrintToPdf)->Arg(400000)->Iterations(1)->Unit(benchmark::kMillisecond);
