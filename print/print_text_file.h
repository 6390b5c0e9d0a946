#pragma once

#include "print/dialogs.h"
#include "print/printer.h"

#include <filesystem>
#include <string>

namespace quorvane {

// How PrintTextFile reads a file: through a fixed buffer of `read` bytes,
// handing the printer each line in pieces of at most `piece` bytes, so that
// memory stays the same whatever the length of the file or of its lines.
struct ReadSizes {
    std::size_t read = 64 * 1024;
    std::size_t piece = 64 * 1024;
};
// The smallest piece: room for the longest UTF-8 sequence. Smaller sizes are
// taken as this one.
inline constexpr std::size_t kMinPieceBytes = 4;

// Turns a line's bytes into text that can be printed: valid UTF-8 stays as it
// is, anything else is read as Latin-1; a tab becomes spaces up to the next
// multiple of eight columns and other control characters become U+FFFD.
void MakePrintable(std::string& line);

// The same, for a line that comes in pieces. A line that fits in one piece is
// taken whole, as MakePrintable takes it. A longer one is UTF-8 for as long as
// its pieces are valid UTF-8; from the first piece that is not, the rest of
// the line is Latin-1. A UTF-8 sequence that the end of a piece cuts waits for
// the next piece. Either way every byte is printed, once and in its place.
class PrintableLine {
public:
    // Appends to `out` the printable text of `raw`, the line's next bytes, and
    // removes them from `raw`; a cut sequence stays in `raw` unless `last`.
    // Tabs keep counting columns from the line's earlier pieces.
    void Convert(std::string& raw, bool last, std::string& out);

private:
    bool m_latin1 = false;
    std::size_t m_column = 0;
};

// Prints the file line by line in portrait after the printer dialog, as a
// document named after the file. Only a failure to open the file (a missing
// name, no access, not a regular file) reaches the caller, and then before the
// dialog is shown. Every later error, a cancelled dialog among them, closes
// the file and abandons the document.
void PrintTextFile(const std::filesystem::path& path, PrinterDialog& printerDialog,
                   Printer& printer, ReadSizes sizes = {});

// The Print button: the Open dialog, then PrintTextFile. Never throws and
// never shows a message; failures go to standard error.
void PrintCommand(OpenDialog& openDialog, PrinterDialog& printerDialog, Printer& printer) noexcept;

} // namespace quorvane
