#include "fuzz/print_reader_target.h"

#include "tests/fakes/recording_printer.h"
#include "tests/support/print_steps.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace quorvane::fuzz {

namespace {

using Pieces = std::vector<std::string>; // one printed line, as it came
using quorvane::testing::Events;
using quorvane::testing::FakePrinterDialog;
using quorvane::testing::PrintTextFile;
using quorvane::testing::RecordingPrinter;

// A regular file that holds the bytes, in memory only.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes)
        : m_fd(::memfd_create("print-reader", MFD_CLOEXEC)) {
        if (m_fd < 0)
            throw std::runtime_error("memfd_create");
        // write may take fewer bytes than asked, so the loop goes on from what was taken; an empty
        // input skips it and leaves an empty file.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t wrote = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0)
                throw std::runtime_error("write");
            done += static_cast<std::size_t>(wrote);
        }
    }
    // A copy would close the same descriptor a second time.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { ::close(m_fd); }
    // Opening this path gives a fresh offset at 0, although the writes left m_fd's own at the end,
    // so the file can be printed twice. The path holds only in this process and while this object
    // lives.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
    int m_fd;
};

// The file's lines, split at CR LF, LF and a lone CR, none of them kept.
std::vector<std::string_view> SplitLines(std::string_view file) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < file.size();) {
        if (file[i] != '\n' && file[i] != '\r') {
            ++i;
            continue;
        }
        lines.push_back(file.substr(start, i - start));
        // CR LF is one end, LF CR is two: "a\r\nb" gives "a" and "b", but "a\n\rb" gives "a", an
        // empty line and "b".
        i += file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n' ? 2 : 1;
        start = i;
    }
    // An end at the very end of the file opens no further line: "a\n" is one line, and an empty
    // file has none.
    if (start < file.size())
        lines.push_back(file.substr(start));
    return lines;
}

// The length of the well-formed UTF-8 sequence at text[i], by the table of
// RFC 3629; 0 when there is none.
std::size_t SequenceAt(std::string_view text, std::size_t i, char32_t& cp) {
    // Past the text's end this gives 0x100, above every bound below, so a sequence cut short fails
    // the range tests without a length check.
    const auto byte = [&](std::size_t k) -> unsigned {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0x100;
    };
    const unsigned lead = byte(0);
    // Bounds of the second byte, narrowed for four leads: E0 and F0 raise the low one against
    // overlong forms, ED lowers the high one against surrogates, and F4 does so against anything
    // past U+10FFFF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    std::size_t length;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // goes 0x2, 0x82, 0x20AC. When a later byte fails, cp is left half built and must not be used.
    cp = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned next = byte(k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    return length;
}

bool IsUtf8(std::string_view text) {
    char32_t cp;
    for (std::size_t i = 0, length; i < text.size(); i += length)
        if ((length = SequenceAt(text, i, cp)) == 0)
            return false;
    return true;
}

// Appends the code points of a printed piece; false when it is not whole UTF-8.
bool AppendCodePoints(std::string_view piece, std::u32string& out) {
    char32_t cp;
    for (std::size_t i = 0, length; i < piece.size(); i += length) {
        if ((length = SequenceAt(piece, i, cp)) == 0)
            return false;
        out += cp;
    }
    return true;
}

// Walks a line's bytes along the code points printed for them.
struct Walk {
    std::string_view raw;
    // A pointer, so that the copies Explain keeps as restart points share one string, which must
    // outlive them.
    const std::u32string* printed;
    std::size_t i = 0;      // in raw
    std::size_t j = 0;      // in printed
    std::size_t column = 0; // for tabs

    // Takes the bytes' next code point, read as UTF-8 or as Latin-1; false,
    // and nothing taken, when the print shows anything else for it.
    bool Step(bool latin1) {
        char32_t cp = static_cast<unsigned char>(raw[i]);
        std::size_t length = 1;
        if (!latin1 && (length = SequenceAt(raw, i, cp)) == 0)
            return false;
        const bool tab = cp == '\t';
        // A character a page would not show comes as its code point in text.
        if (!tab && StandsIn(cp)) {
            i += length;
            return true;
        }
        const std::size_t width = tab ? 8 - column % 8 : 1;
        const char32_t shown = tab ? U' ' : cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ? 0xFFFD : cp;
        if (printed->size() - j < width ||
            !std::all_of(printed->begin() + static_cast<std::ptrdiff_t>(j),
                         printed->begin() + static_cast<std::ptrdiff_t>(j + width),
                         [&](char32_t c) { return c == shown; }))
            return false;
        i += length;
        j += width;
        column += width;
        return true;
    }

    // Whether the print shows "<U+XXXX>" for cp at j; if so, takes it.
    bool StandsIn(char32_t cp) {
        char text[16];
        const int size = std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(cp));
        const auto count = static_cast<std::size_t>(size);
        if (printed->size() - j < count ||
            !std::equal(text, text + count, printed->begin() + static_cast<std::ptrdiff_t>(j)))
            return false;
        j += count;
        column += count;
        return true;
    }
};

// The two Latin-1 readings are kept apart because CheckLine accepts a later switch only in a line
// too long for one piece.
enum class Reading { None, Utf8, Latin1FromStart, Latin1Later };

// How the printed pieces explain the line's bytes: UTF-8 throughout, or
// UTF-8 up to the start of one piece and Latin-1 from there to the end.
Reading Explain(std::string_view raw, const Pieces& pieces) {
    std::u32string printed;
    // Where each piece begins in printed, with the total added last, so starts[k + 1] is the end
    // of piece k: pieces of 3 and 2 code points give 0, 3, 5.
    std::vector<std::size_t> starts;
    for (const std::string& piece : pieces) {
        starts.push_back(printed.size());
        if (!AppendCodePoints(piece, printed))
            return Reading::None;
    }
    starts.push_back(printed.size());

    std::vector<Walk> switches; // where Latin-1 may begin: each piece's start
    Walk walk{raw, &printed};
    bool utf8 = true;
    for (std::size_t k = 0; k < pieces.size() && utf8; ++k) {
        switches.push_back(walk);
        while (utf8 && walk.j < starts[k + 1] && walk.i < raw.size())
            utf8 = walk.Step(false);
        // Step does not know the pieces' borders, so a tab whose spaces run on into the next piece
        // is caught here, by j having passed this piece's end.
        utf8 = utf8 && walk.j == starts[k + 1];
    }
    if (utf8 && walk.i == raw.size())
        return Reading::Utf8;
    // The latest start is tried first, so Latin1FromStart means that no later one fits. Only
    // pieces whose predecessors all matched as UTF-8 are in switches. The rest must use up both
    // the bytes and the print.
    for (std::size_t k = switches.size(); k-- > 0;) {
        Walk rest = switches[k];
        while (rest.i < raw.size() && rest.Step(true)) {
        }
        if (rest.i == raw.size() && rest.j == printed.size())
            return k == 0 ? Reading::Latin1FromStart : Reading::Latin1Later;
    }
    return Reading::None;
}

std::string CheckLine(std::size_t number, std::string_view raw, const Pieces& pieces,
                      std::size_t pieceBytes) {
    const std::string line = "line " + std::to_string(number) + ": ";
    // A size below kMinPieceBytes counts as kMinPieceBytes, here as in the limits that follow.
    const std::size_t most = std::max(pieceBytes, kMinPieceBytes);
    // Eight is the most a byte can grow to: a tab becomes up to 8 spaces, a control character the
    // 3 bytes of U+FFFD, a Latin-1 letter 2 bytes.
    for (const std::string& piece : pieces)
        if (piece.size() > 8 * most)
            return line + "a piece longer than its bytes can make";
    // A cut may step back up to 3 bytes to keep a four-byte sequence whole, so each full piece
    // takes at least most - 3: with most at 64, 200 bytes allow 200 / 61 + 1 = 4 pieces. The
    // divisor needs kMinPieceBytes to be above 3.
    if (pieces.size() > raw.size() / (most - 3) + 1)
        return line + "more pieces than its length needs";
    const Reading reading = Explain(raw, pieces);
    if (reading == Reading::None)
        return line + "the print is not its bytes, each once and in order";
    // Explain alone would let this through, since valid UTF-8 can be read as Latin-1 too: C3 A9
    // printed as two characters instead of one.
    if (IsUtf8(raw) && reading != Reading::Utf8)
        return line + "valid UTF-8 not printed as such";
    // This holds for an empty line as well, which must come as one empty piece.
    if (raw.size() <= most && pieces.size() != 1)
        return line + "a line that fits in a piece came in several";
    if (raw.size() <= most && !IsUtf8(raw) && reading != Reading::Latin1FromStart)
        return line + "a short line that is not UTF-8 was not Latin-1 whole";
    return {};
}

std::string CheckPrint(const RecordingPrinter& printer, const Events& events, std::string_view file,
                       std::size_t pieceBytes) {
    if (std::count(events.begin(), events.end(), "end") != 1 ||
        std::count(events.begin(), events.end(), "abort") != 0)
        return "the document was not ended once and never abandoned";
    for (const std::string& event : events)
        if (event.starts_with("line ") && !event.ends_with(" @1"))
            return "a line was printed before the page was set to portrait";
    if (printer.InLine)
        return "the last line's last piece never came";
    const std::vector<std::string_view> lines = SplitLines(file);
    // Equal counts are what lets the loop below index both lists with the same n.
    if (printer.Pieces.size() != lines.size())
        return std::to_string(printer.Pieces.size()) + " lines printed of " +
               std::to_string(lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n)
        if (std::string broken = CheckLine(n + 1, lines[n], printer.Pieces[n], pieceBytes);
            !broken.empty())
            return broken;
    return {};
}

} // namespace

std::string CheckPrintReader(const std::uint8_t* data, std::size_t size) {
    ReadSizes sizes;
    // With fewer than two bytes the default sizes stay and all of the input is the file. The bytes
    // 03 00 41 give a read size of 3, the default piece size and the file "A".
    if (size >= 2) {
        sizes.read = data[0] ? data[0] : sizes.read;
        sizes.piece = data[1] ? data[1] : sizes.piece;
        data += 2;
        size -= 2;
    }
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const MemoryFile memory(file);
    Events events;
    FakePrinterDialog dialog(events);
    RecordingPrinter printer(events);
    PrintTextFile(memory.Path(), dialog, printer, sizes);
    if (std::string broken = CheckPrint(printer, events, file, sizes.piece); !broken.empty())
        return broken;

    // How the reads fall must not matter: the program's own buffer against
    // the one chosen, or against a small one.
    ReadSizes other = sizes;
    // Only the read size changes; another piece size could rightly cut the lines elsewhere.
    other.read = sizes.read == ReadSizes{}.read ? 7 : ReadSizes{}.read;
    Events again;
    RecordingPrinter printerAgain(again);
    PrintTextFile(memory.Path(), dialog, printerAgain, other);
    if (printerAgain.Pieces != printer.Pieces)
        return "the print changed with the read buffer's size";
    return {};
}

} // namespace quorvane::fuzz
