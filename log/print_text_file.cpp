#include "log/print_text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorvane {

namespace {

// A text file open for reading, one line at a time, through a fixed buffer so
// that memory does not grow with the file. Closed by the destructor on every
// way out.
class TextFile {
public:
    explicit TextFile(const std::filesystem::path& path) {
        // O_NONBLOCK so that a fifo cannot hang the open; only regular files
        // pass, so a device or a pipe can neither hang nor flood the print.
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            throw std::system_error(errno, std::generic_category(), "open");
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(m_fd);
            throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                    "not a regular file");
        }
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile() { ::close(m_fd); }

    // The next line without its end (CR LF, LF or a lone CR); false at the end
    // of the file. A last line without an end is a line too.
    bool ReadLine(std::string& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (m_pos == m_end && !Fill())
                return any;
            if (m_skipLf) {
                m_skipLf = false;
                if (m_buffer[m_pos] == '\n' && ++m_pos == m_end)
                    continue;
            }
            any = true;
            const char* begin = m_buffer.get() + m_pos;
            const char* end = m_buffer.get() + m_end;
            const char* stop =
                std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
            Keep(line, begin, stop);
            m_pos = static_cast<std::size_t>(stop - m_buffer.get());
            if (stop != end) {
                ++m_pos;
                // A CR may be the first half of CR LF, its LF still unread.
                m_skipLf = *stop == '\r';
                return true;
            }
        }
    }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    bool Fill() {
        for (;;) {
            const ssize_t got = ::read(m_fd, m_buffer.get(), kBufferSize);
            if (got > 0) {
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

    // Keeps no more than kMaxPrintedLineBytes of a line, cut at the start of a
    // UTF-8 sequence so that the cut cannot spoil the line's encoding.
    static void Keep(std::string& line, const char* begin, const char* end) {
        const std::size_t room = kMaxPrintedLineBytes - line.size();
        if (static_cast<std::size_t>(end - begin) > room) {
            end = begin + room;
            while (end > begin && (static_cast<unsigned char>(*end) & 0xC0) == 0x80)
                --end;
        }
        line.append(begin, end);
    }

    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer = std::make_unique<char[]>(kBufferSize);
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_skipLf = false;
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

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

bool IsValidUtf8(std::string_view text) {
    char32_t cp;
    for (std::size_t i = 0; i < text.size();)
        if (!NextCodePoint(text, i, cp))
            return false;
    return true;
}

void Report(const std::filesystem::path& path) {
    try {
        throw;
    } catch (const DialogCancelled&) {
        // The user's own choice, no failure.
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvane: cannot print %s: %s\n", path.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "quorvane: cannot print %s\n", path.c_str());
    }
}

} // namespace

void MakePrintable(std::string& line) {
    // Nearly every line is printable ASCII already; leave it untouched.
    if (std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return;

    const bool utf8 = IsValidUtf8(line);
    std::string out;
    out.reserve(line.size() + 16);
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++column) {
        char32_t cp = static_cast<unsigned char>(line[i]);
        if (utf8)
            NextCodePoint(line, i, cp);
        else
            ++i; // Latin-1: each byte is its own code point
        if (cp == '\t') {
            const std::size_t next = (column / 8 + 1) * 8;
            out.append(next - column, ' ');
            column = next - 1;
        } else {
            AppendUtf8(out, IsControl(cp) ? char32_t{0xFFFD} : cp);
        }
    }
    line = std::move(out);
}

void PrintTextFile(const std::filesystem::path& path, PrinterDialog& printerDialog,
                   Printer& printer) {
    TextFile file(path); // its failure is the caller's
    try {
        printerDialog.ShowPrinter();
        // After the dialog, so that a landscape choice there never reaches the page.
        printer.SetOrientation(PageOrientation::Portrait);
        std::string line;
        while (file.ReadLine(line)) {
            MakePrintable(line);
            printer.PrintLine(line);
        }
        printer.EndDoc();
    } catch (...) {
        Report(path);
        printer.AbortDoc();
    }
}

void PrintCommand(OpenDialog& openDialog, PrinterDialog& printerDialog, Printer& printer) noexcept {
    std::string name;
    try {
        openDialog.ShowOpen();
        name = openDialog.FileName();
        PrintTextFile(name, printerDialog, printer);
    } catch (...) {
        Report(name);
    }
}

} // namespace quorvane
