#include "ui/print/qt_printer.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace quorvane {

namespace {

constexpr qreal kFontPoints = 10;

// Paints lines one below the other onto a QPrinter, one document.
class PageWriter {
public:
    explicit PageWriter(QPrinter& printer) : m_printer(printer) {
        if (printer.printRange() == QPrinter::PageRange)
            m_pages = printer.pageRanges();
        if (!m_painter.begin(&printer))
            throw std::runtime_error("cannot start the document");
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
        // Failed part-way: abandon. Qt's own engines cannot abort, so a file
        // that was being written is removed rather than left half done.
        m_printer.abort();
        m_painter.end();
        if (!m_printer.outputFileName().isEmpty())
            QFile::remove(m_printer.outputFileName());
    }

    void Line(const QString& text) {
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
            }
            if (!text.isEmpty())
                m_painter.drawText(QPointF(0, m_y + m_ascent), text);
        }
        m_y += m_lineHeight;
    }

    void Finish() {
        if (!m_painter.end())
            throw std::runtime_error("cannot end the document");
    }

    QFontMetricsF Metrics() const { return QFontMetricsF(m_painter.font(), &m_printer); }
    qreal PageWidth() const { return m_printer.width(); }

private:
    bool Wanted(int page) const { return m_pages.isEmpty() || m_pages.contains(page); }

    QPrinter& m_printer;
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

    PageWriter writer(m_printer);
    RowBreaker rows(writer);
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
        }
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

} // namespace quorvane
