#pragma once

#include "print/dialogs.h"
#include "print/printer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

// How TextFilePrint reads a file: through a fixed buffer of `read` bytes,
// handing the printer each line in pieces of at most `piece` bytes, so that
// memory stays the same whatever the length of the file or of its lines.
struct ReadSizes {
    std::size_t read = 64 * 1024;
    std::size_t piece = 64 * 1024;
};
// The smallest piece: room for the longest UTF-8 sequence. Smaller sizes are
// taken as this one.
inline constexpr std::size_t kMinPieceBytes = 4;

// Appends the UTF-8 bytes of a code point (no surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// Turns a line's bytes into text that can be printed: valid UTF-8 stays as it
// is, anything else is read as Latin-1; a tab becomes spaces up to the next
// multiple of eight columns and other control characters become U+FFFD. A
// character that the page would not show or that would reorder the line (a
// format or default-ignorable one: U+200B, U+00AD, U+FEFF, every direction
// control) becomes its code point as text, "<U+200B>".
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

// Why a print failed: the system's error number where it gave one (0
// otherwise) and the failure in English, as standard error has it.
struct PrintFailure {
    int Error = 0;
    std::string Reason;
};

// One text file's print in its steps, so that the dialog can be shown on one
// thread and the lines printed on another. The file is open from the
// constructor to the destructor. A failure or a cancel at any step goes to
// standard error (a cancel silently), abandons the document and makes the
// later steps do nothing.
class TextFilePrint {
public:
    // Opens the file and names the document after it. Only a failure to open
    // the file throws.
    TextFilePrint(const std::filesystem::path& path, Printer& printer, ReadSizes sizes = {});
    ~TextFilePrint();
    TextFilePrint(const TextFilePrint&) = delete;
    TextFilePrint& operator=(const TextFilePrint&) = delete;

    // Shows the printer dialog; false when it was cancelled or failed.
    bool ShowPrinterDialog(PrinterDialog& printerDialog);
    // Prints the lines in portrait and ends the document, reporting to the
    // monitor and stopping at its Cancel, if one is given; true when the
    // document was ended. Runs on any one thread at a time.
    bool Print(PrintMonitor* monitor = nullptr) noexcept;

    const std::filesystem::path& Path() const;
    // Why a step failed; empty while none has (a cancel is no failure).
    const std::optional<PrintFailure>& Failure() const { return m_failure; }
    // The file's size in bytes when it was opened: all that is printed of it.
    std::uint64_t FileBytes() const;

private:
    struct Opened;
    void Abandon() noexcept;

    std::unique_ptr<Opened> m_opened;
    Printer& m_printer;
    ReadSizes m_sizes;
    bool m_abandoned = false;
    std::optional<PrintFailure> m_failure;
};

// The Print button's first step: the Open dialog and the chosen file opened
// for printing. nullptr when the dialog was cancelled or the file cannot be
// opened, failures going to standard error.
std::unique_ptr<TextFilePrint> OpenChosenFile(OpenDialog& openDialog, Printer& printer) noexcept;

} // namespace quorvane
