// Printing a long winners log to a PDF file through the printer object.
#include "log/print_text_file.h"
#include "log/winners_log.h"
#include "ui/qt_printer.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace quorvane;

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

} // namespace

BENCHMARK(BM_PrintToPdf)->Arg(40000)->Unit(benchmark::kMillisecond);
// The large one is there for measuring peak memory against the small one.
BENCHMARK(BM_PrintToPdf)->Arg(400000)->Iterations(1)->Unit(benchmark::kMillisecond);
