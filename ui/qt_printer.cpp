/*
 * Collects text lines in a temporary spool file and paints them only when the document ends, so no
 * page is drawn before then. PrintLine opens the spool on first use, EndDoc rewinds it and feeds
 * it line by line to a PageWriter, and AbortDoc just drops it. Orientation goes straight to the
 * QPrinter, so it has to be set before EndDoc, where the page height is measured.
 */
#include "ui/qt_printer.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

#include <cerrno>
#include <stdexcept>
#include <system_error>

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
        // Measured against the printer, not the screen, so that line height and ascent are in the
        // same device units as the page height.
        const QFontMetricsF metrics(m_painter.font(), &printer);
        m_lineHeight = metrics.lineSpacing();
        m_ascent = metrics.ascent();
        m_pageHeight = printer.height();
    }
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    ~PageWriter() {
        // A successful Finish leaves the painter inactive, and the output then stays.
        if (!m_painter.isActive())
            return;
        // Failed part-way: abandon. Qt's own engines cannot abort, so a file
        // that was being written is removed rather than left half done.
        m_printer.abort();
        m_painter.end();
        if (!m_printer.outputFileName().isEmpty())
            QFile::remove(m_printer.outputFileName());
    }

    // With a page height of 100 and a line height of 30, lines start at 0, 30 and 60; a fourth
    // would end at 120, so it opens the next page at 0.
    void Line(const QString& text) {
        // At least one line on every page, however small the page.
        if (m_y > 0 && m_y + m_lineHeight > m_pageHeight) {
            ++m_page;
            m_y = 0;
        }
        // Pages outside the range still advance m_y and m_page, which keeps page numbers those of
        // the full document. For range 3-4, page 3 goes on the page that begin() opened, and only
        // page 4 calls newPage().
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

struct FreeLine {
    void operator()(char* line) const { std::free(line); }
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

void QtPrinter::PrintLine(std::string_view text) {
    if (!m_spool) {
        m_spool.reset(std::tmpfile());
        if (!m_spool)
            throw std::system_error(errno, std::generic_category(), "cannot make a spool file");
    }
    // The newline ends one record for EndDoc, so a newline inside the text would come back as a
    // further line.
    if (std::fwrite(text.data(), 1, text.size(), m_spool.get()) != text.size() ||
        std::fputc('\n', m_spool.get()) == EOF)
        throw std::system_error(errno, std::generic_category(), "cannot write the spool file");
}

void QtPrinter::EndDoc() {
    if (!m_spool)
        return; // nothing printed, nothing to send
    // Taking the spool out of the member releases it on every exit, exceptions included, and lets
    // the next PrintLine start a new document.
    const std::unique_ptr<std::FILE, CloseFile> spool = std::move(m_spool);
    if (std::fflush(spool.get()) != 0 || std::fseek(spool.get(), 0, SEEK_SET) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the spool file");

    PageWriter writer(m_printer);
    std::unique_ptr<char, FreeLine> buffer;
    std::size_t capacity = 0;
    for (;;) {
        // getline may reallocate the buffer, so ownership is given up before the call and taken
        // back after it.
        char* raw = buffer.release();
        const ssize_t length = ::getline(&raw, &capacity, spool.get());
        buffer.reset(raw);
        if (length <= 0)
            break;
        // The length includes the newline: "ab" reads as 3 and passes 2 bytes, a blank line reads
        // as 1 and passes none.
        writer.Line(QString::fromUtf8(raw, length - 1));
    }
    if (std::ferror(spool.get()))
        throw std::runtime_error("cannot read the spool file");
    writer.Finish();
}

void QtPrinter::AbortDoc() noexcept {
    m_spool.reset();
}

} // namespace quorvane
