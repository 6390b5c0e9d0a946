#pragma once

#include "log/printer.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quorvane {

// What a dialog throws when the user cancels it.
class DialogCancelled : public std::runtime_error {
public:
    DialogCancelled() : std::runtime_error("dialog cancelled") {}
};

// The Open dialog: shown, then asked for the chosen file's full name.
class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    // Modal. Throws DialogCancelled when cancelled.
    virtual void ShowOpen() = 0;
    virtual std::string FileName() const = 0;
};

// The printer dialog: it configures the printer; nothing is read back from it.
class PrinterDialog {
public:
    virtual ~PrinterDialog() = default;
    // Modal. Throws DialogCancelled when cancelled.
    virtual void ShowPrinter() = 0;
};

// Longest part of a line kept for printing; the rest is far past any page's edge.
inline constexpr std::size_t kMaxPrintedLineBytes = 4096;

// Turns a line's bytes into text that can be printed: valid UTF-8 stays as it
// is, anything else is read as Latin-1; a tab becomes spaces up to the next
// multiple of eight columns and other control characters become U+FFFD.
void MakePrintable(std::string& line);

// Prints the file line by line in portrait after the printer dialog. Only a
// failure to open the file (a missing name, no access, not a regular file)
// reaches the caller, and then before the dialog is shown. Every later error,
// a cancelled dialog among them, closes the file and abandons the document.
void PrintTextFile(const std::filesystem::path& path, PrinterDialog& printerDialog,
                   Printer& printer);

// The Print button: the Open dialog, then PrintTextFile. Never throws and
// never shows a message; failures go to standard error.
void PrintCommand(OpenDialog& openDialog, PrinterDialog& printerDialog, Printer& printer) noexcept;

} // namespace quorvane
