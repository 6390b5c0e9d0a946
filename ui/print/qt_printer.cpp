#include "ui/print/qt_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace quorvane {

namespace {

constexpr qreal kFontPoints = 10;

// The files that this process's descriptors name now.
std::vector<std::string> OpenFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), linkError);
        if (!linkError)
            files.push_back(target.string());
    }
    return files;
}

// The permissions a file made with open(2)'s usual 0666 would get here.
std::filesystem::perms CreatedFilePerms() {
    unsigned mask = 022;
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return static_cast<std::filesystem::perms>(0666 & ~mask);
}

// Paints lines one below the other onto a QPrinter, one document. A PDF is
// written to a hidden file beside the chosen one and renamed to it once
// complete, so an abandoned print leaves no half-written file, nor takes away
// the one an earlier print left there.
class PageWriter {
public:
    PageWriter(QPrinter& printer, PrintMonitor* monitor) : m_printer(printer), m_monitor(monitor) {
        if (printer.printRange() == QPrinter::PageRange)
            m_pages = printer.pageRanges();
        m_target =
            printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        std::vector<std::string> before;
        if (m_target.isEmpty()) {
            before = OpenFiles();
        } else {
            const QFileInfo target(m_target);
            QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") +
                                   target.fileName() + QStringLiteral(".XXXXXX"));
            partial.setAutoRemove(false);
            if (!partial.open())
                throw std::runtime_error("cannot write beside " + m_target.toStdString());
            m_partial = partial.fileName();
            partial.close();
            printer.setOutputFileName(m_partial);
        }
        if (!m_painter.begin(&printer)) {
            Restore();
            throw std::runtime_error("cannot start the document");
        }
        if (m_target.isEmpty()) {
            const std::vector<std::string> after = OpenFiles();
            for (const std::string& folder : SpoolFolders(std::getenv("TMPDIR")))
                for (std::string& file : NewSpoolFiles(before, after, folder, ::getpid()))
                    m_spoolFiles.push_back(std::move(file));
        }
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::Monospace);
        font.setPointSizeF(kFontPoints);
        m_painter.setFont(font);
        const QFontMetricsF metrics = Metrics();
        m_lineHeight = metrics.lineSpacing();
        m_ascent = metrics.ascent();
        m_pageHeight = printer.height();
    }
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    ~PageWriter() {
        if (!m_painter.isActive())
            return;
        // Failed or cancelled part-way: abandon. Qt's own engines cannot abort:
        // a queue's job goes out when the document ends unless its spool file
        // is gone by then (the print system then cancels the job), and a PDF
        // is only ever the hidden partial file.
        std::error_code error;
        for (const std::string& file : m_spoolFiles)
            std::filesystem::remove(file, error);
        m_printer.abort();
        m_painter.end();
        Restore();
    }

    void Line(const QString& text) {
        if (m_monitor && m_monitor->Cancelled())
            throw PrintCancelled();
        // At least one line on every page, however small the page.
        if (m_y > 0 && m_y + m_lineHeight > m_pageHeight) {
            ++m_page;
            m_y = 0;
        }
        if (Wanted(m_page)) {
            if (m_paintedPage != m_page) {
                if (m_paintedPage != 0 && !m_printer.newPage())
                    throw std::runtime_error("cannot start a new page");
                m_paintedPage = m_page;
                if (m_monitor)
                    m_monitor->Pages.fetch_add(1, std::memory_order_relaxed);
            }
            if (!text.isEmpty())
                m_painter.drawText(QPointF(0, m_y + m_ascent), text);
        }
        m_y += m_lineHeight;
    }

    void Finish() {
        if (!m_painter.end()) {
            Restore();
            throw std::runtime_error("cannot end the document");
        }
        if (m_partial.isEmpty())
            return;
        std::error_code error;
        const std::filesystem::path partial = QFile::encodeName(m_partial).toStdString();
        std::filesystem::permissions(partial, CreatedFilePerms(), error);
        std::filesystem::rename(partial, QFile::encodeName(m_target).toStdString(), error);
        Restore();
        if (error)
            throw std::system_error(error, "cannot name the PDF " + m_target.toStdString());
    }

    QFontMetricsF Metrics() const { return QFontMetricsF(m_painter.font(), &m_printer); }
    qreal PageWidth() const { return m_printer.width(); }

private:
    bool Wanted(int page) const { return m_pages.isEmpty() || m_pages.contains(page); }

    // Back to the file the user chose, the partial one gone unless renamed.
    void Restore() {
        if (m_partial.isEmpty())
            return;
        QFile::remove(m_partial);
        m_printer.setOutputFileName(m_target);
        m_partial.clear();
    }

    QPrinter& m_printer;
    PrintMonitor* m_monitor;
    QString m_target;  // the PDF the user chose; empty for a queue
    QString m_partial; // the file the PDF is written to meanwhile
    std::vector<std::string> m_spoolFiles;
    QPainter m_painter;
    qreal m_lineHeight = 0;
    qreal m_ascent = 0;
    qreal m_pageHeight = 0;
    qreal m_y = 0;
    int m_page = 1;
    int m_paintedPage = 0;
    QPageRanges m_pages; // empty: every page
};

// Breaks each file line into printed rows no wider than the page: after a
// space near the right edge where there is one, else at the edge itself.
// Text comes in and leaves as rows, a few rows' worth at a time, so a line of
// any length takes no more memory than a short one.
class RowBreaker {
public:
    explicit RowBreaker(PageWriter& writer)
        : m_writer(writer), m_metrics(writer.Metrics()), m_width(writer.PageWidth()),
          m_maxWidth(m_metrics.maxWidth()),
          m_guess(m_maxWidth > 0
                      ? std::max<qsizetype>(1, static_cast<qsizetype>(m_width / m_maxWidth))
                      : 1),
          m_maxRow(std::max<qsizetype>(64, 4 * m_guess)) {}

    void Add(QStringView text) {
        while (!text.isEmpty()) {
            const qsizetype take = std::min(text.size(), m_maxRow);
            m_pending += text.first(take);
            text = text.sliced(take);
            while (BreakRow()) {
            }
        }
    }

    // The line's last row, an empty one for an empty line.
    void EndLine() {
        while (BreakRow()) {
        }
        m_writer.Line(m_pending);
        m_pending.clear();
    }

private:
    // Prints one row off the front when what is pending needs more than one.
    bool BreakRow() {
        const qsizetype size = m_pending.size();
        const qsizetype fit = LongestFit(std::min(size, m_maxRow));
        if (fit == size)
            return false;
        qsizetype row = std::max<qsizetype>(fit, 1); // a glyph wider than the page still goes
        if (row < size && m_pending[row - 1].isHighSurrogate() && m_pending[row].isLowSurrogate())
            row += row > 1 ? -1 : 1;
        for (qsizetype i = std::min(row, size - 1); i > 0 && i >= row - row / 5; --i) {
            if (m_pending[i] == u' ') {
                // The row ends after the spaces there, which hang past the edge unseen.
                row = i + 1;
                while (row < size && row < m_maxRow && m_pending[row] == u' ')
                    ++row;
                break;
            }
        }
        if (row >= size)
            return false; // all of it may yet be the line's last row
        m_writer.Line(m_pending.first(row));
        m_pending.remove(0, row);
        return true;
    }

    // How many characters from the front fit in a row, up to `limit`:
    // galloping from the page's width in the font's widest character, then
    // halving, so that a fixed-pitch font needs about one measure per row.
    qsizetype LongestFit(qsizetype limit) const {
        qsizetype fits = 0;            // known to fit
        qsizetype tooMany = limit + 1; // known not to fit
        qsizetype probe = std::min(limit, m_guess);
        for (qsizetype step = 1; fits < limit; step *= 2) {
            if (!Fits(probe)) {
                tooMany = probe;
                break;
            }
            fits = probe;
            probe = std::min(limit, fits + step);
        }
        while (tooMany - fits > 1) {
            const qsizetype middle = fits + (tooMany - fits) / 2;
            (Fits(middle) ? fits : tooMany) = middle;
        }
        return fits;
    }

    bool Fits(qsizetype count) const {
        const QStringView front = QStringView(m_pending).first(count);
        const bool ascii =
            std::all_of(front.begin(), front.end(), [](QChar c) { return c.unicode() < 0x7F; });
        if (ascii && m_asciiPitch > 0)
            return count * m_asciiPitch <= m_width;
        // Text from the font itself is no wider than its widest character each.
        if (ascii && m_maxWidth > 0 && count * m_maxWidth <= m_width)
            return true;
        return m_metrics.horizontalAdvance(front.toString()) <= m_width;
    }

    // The advance of every ASCII character when the font gives them all the
    // same, as a fixed-pitch font does; 0 otherwise. Measuring text costs
    // about as much as painting it, and this spares it for plain text.
    static qreal AsciiPitch(const QFontMetricsF& metrics) {
        QString ascii;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            ascii += QChar(c);
        const qreal pitch = metrics.horizontalAdvance(QStringLiteral("M"));
        const qreal all = metrics.horizontalAdvance(ascii);
        return std::abs(all - pitch * ascii.size()) < pitch / 100 ? all / ascii.size() : 0;
    }

    PageWriter& m_writer;
    QFontMetricsF m_metrics;
    qreal m_width;
    qreal m_maxWidth;
    qreal m_asciiPitch = AsciiPitch(m_metrics);
    qsizetype m_guess; // characters of the widest kind that fit in a row
    qsizetype m_maxRow;
    QString m_pending; // the current line's text not yet printed
};

} // namespace

QtPrinter::QtPrinter(QPrinter& printer) : m_printer(printer) {}

QtPrinter::~QtPrinter() = default;

void QtPrinter::SetOrientation(PageOrientation orientation) {
    m_printer.setPageOrientation(orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape);
}

PageOrientation QtPrinter::Orientation() const {
    return m_printer.pageLayout().orientation() == QPageLayout::Portrait
               ? PageOrientation::Portrait
               : PageOrientation::Landscape;
}

void QtPrinter::SetDocumentName(std::string_view name) {
    m_printer.setDocName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void QtPrinter::PrintLinePiece(std::string_view text, bool last) {
    if (!m_spool) {
        m_spool.reset(std::tmpfile());
        if (!m_spool)
            throw std::system_error(errno, std::generic_category(), "cannot make a spool file");
    }
    if (std::fwrite(text.data(), 1, text.size(), m_spool.get()) != text.size() ||
        (last && std::fputc('\n', m_spool.get()) == EOF))
        throw std::system_error(errno, std::generic_category(), "cannot write the spool file");
}

void QtPrinter::EndDoc() {
    if (!m_spool)
        return; // nothing printed, nothing to send
    const std::unique_ptr<std::FILE, CloseFile> spool = std::move(m_spool);
    if (std::fflush(spool.get()) != 0 || std::fseek(spool.get(), 0, SEEK_SET) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the spool file");

    if (m_monitor) {
        if (std::fseek(spool.get(), 0, SEEK_END) == 0)
            m_monitor->Bytes.store(
                static_cast<std::uint64_t>(std::max(0L, std::ftell(spool.get()))),
                std::memory_order_relaxed);
        std::fseek(spool.get(), 0, SEEK_SET);
    }
    PageWriter writer(m_printer, m_monitor);
    RowBreaker rows(writer);
    std::uint64_t printed = 0;
    std::uint64_t lines = 0;
    // Read back in blocks, whatever the length of a line; the decoder keeps a
    // character that a block's end cuts for the next block.
    QStringDecoder utf8(QStringDecoder::Utf8);
    std::vector<char> block(64 * 1024);
    bool inLine = false;
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), spool.get())) {
        const char* next = block.data();
        const char* const end = next + got;
        while (next != end) {
            const auto* newline = static_cast<const char*>(
                std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
            const char* stop = newline ? newline : end;
            if (stop != next) {
                rows.Add(QString(utf8(QByteArrayView(next, stop - next))));
                inLine = true;
            }
            if (!newline)
                break;
            rows.EndLine();
            inLine = false;
            next = newline + 1;
            if (m_monitor)
                m_monitor->LinesPrinted.store(++lines, std::memory_order_relaxed);
        }
        printed += got;
        if (m_monitor)
            m_monitor->BytesPrinted.store(printed, std::memory_order_relaxed);
    }
    if (std::ferror(spool.get()))
        throw std::runtime_error("cannot read the spool file");
    if (inLine)
        rows.EndLine(); // a line whose last piece never came
    writer.Finish();
}

void QtPrinter::AbortDoc() noexcept {
    m_spool.reset();
}

std::vector<std::string> SpoolFolders(const char* tmpdir) {
    std::vector<std::string> folders;
    const auto add = [&folders](const std::string& folder) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    for (const char* folder : {"/tmp", tmpdir}) {
        if (!folder || !*folder)
            continue;
        add(folder);
        std::error_code error;
        const std::filesystem::path real = std::filesystem::canonical(folder, error);
        if (!error)
            add(real.string());
    }
    return folders;
}

std::vector<std::string> NewSpoolFiles(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after,
                                       const std::string& tempFolder, long processId) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%05lx", static_cast<unsigned long>(processId));
    const std::string head = tempFolder + (tempFolder.ends_with('/') ? "" : "/") + prefix;
    std::vector<std::string> files;
    for (const std::string& file : after) {
        if (!file.starts_with(head) ||
            std::find(before.begin(), before.end(), file) != before.end())
            continue;
        const std::string rest = file.substr(head.size());
        if (rest.size() >= 8 && rest.size() <= 16 &&
            std::all_of(rest.begin(), rest.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) &&
                       !std::isupper(static_cast<unsigned char>(c));
            }))
            files.push_back(file);
    }
    return files;
}

} // namespace quorvane
