#include "print/print_text_file.h"

#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace quorvane {

namespace {

// A text file open for reading through a fixed buffer, each line in parts,
// so that memory does not grow with the file or with its longest line. Closed
// by the destructor on every way out.
class TextFile {
public:
    TextFile(const std::filesystem::path& path, std::size_t bufferBytes)
        : m_size(std::max<std::size_t>(bufferBytes, 1)),
          m_buffer(std::make_unique<char[]>(m_size)) {
        // Only regular files pass, so a device or a pipe can neither hang nor
        // flood the print.
        m_fd = OpenRegularFile(path);
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        // The file is printed as it was when chosen: what it grows to from
        // now on, in the printer dialog or while it prints, is not printed,
        // so a file that a program keeps appending to still makes a print
        // that ends. A file empty now prints as empty, /proc's too.
        struct stat status {};
        if (::fstat(m_fd, &status) != 0) {
            const int error = errno;
            ::close(m_fd);
            throw std::system_error(error, std::generic_category(), "fstat");
        }
        m_limit = static_cast<std::uint64_t>(status.st_size);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile() { ::close(m_fd); }

    enum class Part {
        None, // no line left; `out` is untouched
        More, // `out` is full and the line goes on
        Last, // `out` holds the rest of the line; its end is consumed
    };

    // Appends the current line's next bytes to `out` until it holds `limit`
    // bytes or the line ends (CR LF, LF or a lone CR, never kept). A last line
    // without an end is a line too. More is given only once a further byte of
    // the line has been seen, so a line that fills `out` exactly is Last.
    Part ReadLinePart(std::string& out, std::size_t limit) {
        for (;;) {
            if (m_pos == m_end && !Fill()) {
                const bool inLine = std::exchange(m_inLine, false);
                return inLine ? Part::Last : Part::None;
            }
            if (m_skipLf) {
                // A CR may be the first half of CR LF, its LF read only now.
                m_skipLf = false;
                if (m_buffer[m_pos] == '\n') {
                    ++m_pos;
                    continue;
                }
            }
            const char next = m_buffer[m_pos];
            if (next == '\n' || next == '\r') {
                ++m_pos;
                m_skipLf = next == '\r';
                m_inLine = false;
                return Part::Last;
            }
            m_inLine = true;
            if (out.size() >= limit)
                return Part::More;
            const char* begin = m_buffer.get() + m_pos;
            const char* end = begin + std::min(m_end - m_pos, limit - out.size());
            const char* stop =
                std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
            out.append(begin, stop);
            m_pos += static_cast<std::size_t>(stop - begin);
        }
    }

    // How much of the file has been read so far, and its size when opened.
    std::uint64_t BytesRead() const { return m_read; }
    std::uint64_t Size() const { return m_limit; }

private:
    bool Fill() {
        for (;;) {
            const std::uint64_t left = m_limit - std::min(m_read, m_limit);
            if (left == 0)
                return false;
            const ssize_t got =
                ::read(m_fd, m_buffer.get(),
                       static_cast<std::size_t>(std::min<std::uint64_t>(m_size, left)));
            if (got > 0) {
                m_read += static_cast<std::uint64_t>(got);
                m_pos = 0;
                m_end = static_cast<std::size_t>(got);
                return true;
            }
            if (got == 0)
                return false;
            if (errno != EINTR && errno != EAGAIN)
                throw std::system_error(errno, std::generic_category(), "read");
        }
    }

    int m_fd = -1;
    std::size_t m_size;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_skipLf = false;
    bool m_inLine = false; // some of the current line has been read
    std::uint64_t m_read = 0;
    std::uint64_t m_limit = 0; // the file's size at open
};

// The code point at text[i] if it starts a well-formed UTF-8 sequence (no
// overlong form, no surrogate, nothing past U+10FFFF); advances i past it.
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return false;
    }
    if (text.size() - i < length)
        return false;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += length;
    return true;
}

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// The characters that a page would not show, or that would move others:
// Unicode 15's Default_Ignorable_Code_Point and the categories Cf (format:
// zero-width spaces and joiners, soft hyphen, byte order mark, every direction
// control), Zl and Zp (line and paragraph separators).
struct CodeRange {
    char32_t first;
    char32_t last;
};
constexpr CodeRange kInvisible[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
};

bool IsInvisible(char32_t cp) {
    if (cp < kInvisible[0].first)
        return false;
    const auto* range =
        std::upper_bound(std::begin(kInvisible), std::end(kInvisible), cp,
                         [](char32_t c, const CodeRange& r) { return c < r.first; });
    return cp <= std::prev(range)->last;
}

// An invisible character's stand-in: its code point as text, "<U+200B>". It
// keeps which character it was, a reader can look it up, a search of the PDF
// finds it, and every font has its glyphs, as a symbol for each would not.
std::string StandIn(char32_t cp) {
    char text[16];
    const int size = std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(cp));
    return std::string(text, static_cast<std::size_t>(size));
}

// How many bytes at the start of `text` are whole, valid UTF-8 sequences.
std::size_t ValidUtf8Prefix(std::string_view text) {
    std::size_t i = 0;
    for (char32_t cp; i < text.size();) {
        const std::size_t at = i;
        if (!NextCodePoint(text, i, cp))
            return at;
    }
    return i;
}

// Whether text[at..] is the start of a UTF-8 sequence whose other bytes are
// still to come: a lead byte and only continuation bytes, too few of them.
bool CutSequence(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || text.size() - at >= length)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 1, text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
}

bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The file's name as the document's title.
std::string DocumentName(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    MakePrintable(name);
    return name;
}

// Hands the printer every line left in the file, piece by piece.
void PrintLines(TextFile& file, Printer& printer, std::size_t pieceBytes, PrintMonitor* monitor) {
    pieceBytes = std::max(pieceBytes, kMinPieceBytes);
    std::string raw;
    std::string text;
    PrintableLine line;
    std::uint64_t lines = 0;
    for (;;) {
        if (monitor) {
            if (monitor->Cancelled())
                throw PrintCancelled();
            monitor->BytesPrinted.store(file.BytesRead(), std::memory_order_relaxed);
            monitor->LinesPrinted.store(lines, std::memory_order_relaxed);
        }
        const TextFile::Part part = file.ReadLinePart(raw, pieceBytes);
        if (part == TextFile::Part::None)
            return;
        const bool last = part == TextFile::Part::Last;
        text.clear();
        line.Convert(raw, last, text);
        printer.PrintLinePiece(text, last);
        if (last) {
            line = {};
            ++lines;
        }
    }
}

// Tells standard error of the failure being handled, and gives it; nothing
// for a cancel.
std::optional<PrintFailure> Report(const std::filesystem::path& path) {
    PrintFailure failure;
    try {
        throw;
    } catch (const DialogCancelled&) {
        // The user's own choice, no failure.
        return std::nullopt;
    } catch (const PrintCancelled&) {
        return std::nullopt;
    } catch (const std::system_error& error) {
        if (error.code().category() == std::generic_category() ||
            error.code().category() == std::system_category())
            failure.Error = error.code().value();
        failure.Reason = error.what();
    } catch (const std::exception& error) {
        failure.Reason = error.what();
    } catch (...) {
    }
    if (failure.Reason.empty())
        std::fprintf(stderr, "quorvane: cannot print %s\n", path.c_str());
    else
        std::fprintf(stderr, "quorvane: cannot print %s: %s\n", path.c_str(),
                     failure.Reason.c_str());
    return failure;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void PrintableLine::Convert(std::string& raw, bool last, std::string& out) {
    // Nearly every line is printable ASCII already: the same in either reading.
    if (IsPrintableAscii(raw)) {
        out += raw;
        m_column += raw.size();
        raw.clear();
        return;
    }
    std::size_t now = raw.size();
    if (!m_latin1) {
        const std::size_t valid = ValidUtf8Prefix(raw);
        if (valid < raw.size()) {
            if (!last && CutSequence(raw, valid))
                now = valid; // the rest of the sequence is in the next piece
            else
                m_latin1 = true; // this piece and the rest of the line
        }
    }
    out.reserve(out.size() + now + 16);
    for (std::size_t i = 0; i < now; ++m_column) {
        char32_t cp = static_cast<unsigned char>(raw[i]);
        if (m_latin1)
            ++i; // each byte is its own code point
        else
            NextCodePoint(raw, i, cp);
        if (cp == '\t') {
            const std::size_t next = (m_column / 8 + 1) * 8;
            out.append(next - m_column, ' ');
            m_column = next - 1;
        } else if (IsInvisible(cp)) {
            const std::string standIn = StandIn(cp);
            out += standIn;
            m_column += standIn.size() - 1; // a tab after it still lines up
        } else {
            AppendUtf8(out, IsControl(cp) ? char32_t{0xFFFD} : cp);
        }
    }
    raw.erase(0, now);
}

void MakePrintable(std::string& line) {
    if (IsPrintableAscii(line))
        return;
    std::string out;
    PrintableLine().Convert(line, true, out);
    line = std::move(out);
}

struct TextFilePrint::Opened {
    Opened(const std::filesystem::path& name, std::size_t readBytes)
        : Path(name), File(name, readBytes) {}
    std::filesystem::path Path;
    TextFile File;
};

TextFilePrint::TextFilePrint(const std::filesystem::path& path, Printer& printer, ReadSizes sizes)
    : m_opened(std::make_unique<Opened>(path, sizes.read)), // its failure is the caller's
      m_printer(printer), m_sizes(sizes) {
    try {
        // Before the dialog, which may offer a file named after the document.
        printer.SetDocumentName(DocumentName(path));
    } catch (...) {
        Abandon();
    }
}

TextFilePrint::~TextFilePrint() = default;

const std::filesystem::path& TextFilePrint::Path() const {
    return m_opened->Path;
}

std::uint64_t TextFilePrint::FileBytes() const {
    return m_opened->File.Size();
}

bool TextFilePrint::ShowPrinterDialog(PrinterDialog& printerDialog) {
    if (m_abandoned)
        return false;
    try {
        printerDialog.ShowPrinter();
        return true;
    } catch (...) {
        Abandon();
        return false;
    }
}

bool TextFilePrint::Print(PrintMonitor* monitor) noexcept {
    if (m_abandoned)
        return false;
    try {
        if (monitor)
            monitor->Bytes.store(FileBytes(), std::memory_order_relaxed);
        m_printer.Watch(monitor);
        // After the dialog, so that a landscape choice there never reaches the page.
        m_printer.SetOrientation(PageOrientation::Portrait);
        PrintLines(m_opened->File, m_printer, m_sizes.piece, monitor);
        m_printer.EndDoc();
        m_printer.Watch(nullptr);
        return true;
    } catch (...) {
        Abandon();
        m_printer.Watch(nullptr);
        return false;
    }
}

void TextFilePrint::Abandon() noexcept {
    m_failure = Report(m_opened->Path);
    m_printer.AbortDoc();
    m_abandoned = true;
}

std::unique_ptr<TextFilePrint> OpenChosenFile(OpenDialog& openDialog, Printer& printer) noexcept {
    std::string name;
    try {
        openDialog.ShowOpen();
        name = openDialog.FileName();
        return std::make_unique<TextFilePrint>(name, printer);
    } catch (...) {
        Report(name);
        return nullptr;
    }
}

} // namespace quorvane
