#pragma once

// A whole print on the calling thread, in the product's own steps
// (OpenChosenFile, then TextFilePrint's dialog and lines), for tests, the
// fuzzer and the benchmarks that need no window and no thread.
#include "print/print_text_file.h"

#include <filesystem>
#include <memory>

namespace quorvane::testing {

// The file printed after the printer dialog. Only a failure to open the file
// reaches the caller, before the dialog; any later one, a cancelled dialog
// among them, abandons the document.
inline void PrintTextFile(const std::filesystem::path& path, PrinterDialog& printerDialog,
                          Printer& printer, ReadSizes sizes = {}) {
    TextFilePrint print(path, printer, sizes);
    if (print.ShowPrinterDialog(printerDialog))
        print.Print();
}

// The Open dialog, then the chosen file printed as PrintTextFile prints it;
// every failure goes to standard error.
inline void PrintChosenFile(OpenDialog& openDialog, PrinterDialog& printerDialog,
                            Printer& printer) noexcept {
    const std::unique_ptr<TextFilePrint> print = OpenChosenFile(openDialog, printer);
    if (print && print->ShowPrinterDialog(printerDialog))
        print->Print();
}

} // namespace quorvane::testing
