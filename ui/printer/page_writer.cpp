/*
 * Collects text rows into pages and paints a page once the next row no longer fits. Line() gathers
 * the rows in m_rows; EndPage() paints them, stores them in a temporary file when copies are
 * collated, and empties the list. Finish() comes last: it closes the pending page, replays the
 * stored ones for the remaining copies and ends the painter. A cancel or a failure leaves by
 * exception.
 */
#include "ui/printer/page_writer.h"

#include "ui/printer/pdf_file.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace quorvane {

namespace {

constexpr qreal kFontPoints = 10;

[[noreturn]] void ThrowKeptPages() {
    // A short read at the end of the file sets no errno, so EIO stands in; the read and write
    // helpers clear errno beforehand.
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "cannot keep the pages for the copies");
}

} // namespace

PageWriter::PageWriter(QPagedPaintDevice& device, QPageRanges pages, PrintMonitor* monitor,
                       int copies, bool collate)
    : m_device(device), m_monitor(monitor), m_pages(std::move(pages)),
      m_copies(std::max(copies, 1)), m_collate(collate && m_copies > 1) {
    if (m_collate) {
        const int fd = NamelessTempFile();
        m_kept.reset(::fdopen(fd, "w+b"));
        if (!m_kept) {
            ::close(fd);
            ThrowKeptPages();
        }
    }
    if (!m_painter.begin(&device))
        throw std::runtime_error("cannot start the document");
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(kFontPoints);
    m_painter.setFont(font);
    const QFontMetricsF metrics = Metrics();
    m_lineHeight = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_pageHeight = device.height();
}

PageWriter::~PageWriter() {
    // Already inactive after Finish(); this ends a document given up midway, whose pending page is
    // not painted.
    if (m_painter.isActive())
        m_painter.end();
}

void PageWriter::Line(const QString& text) {
    if (m_monitor && m_monitor->Cancelled())
        throw PrintCancelled();
    // At least one line on every page, however small the page.
    if (m_y > 0 && m_y + m_lineHeight > m_pageHeight) {
        // With a page height of 100 and lines of 30, rows start at 0, 30 and 60; a fourth would
        // reach 120, so it opens the next page.
        EndPage();
        ++m_page;
        m_y = 0;
    }
    // Rows outside the range are dropped, yet m_y still advances below, so page numbers stay those
    // of the whole document.
    if (Wanted(m_page)) {
        if (m_rows.isEmpty() && m_monitor)
            m_monitor->Pages.fetch_add(1, std::memory_order_relaxed);
        m_rows.append(text);
    }
    m_y += m_lineHeight;
}

void PageWriter::EndPage() {
    if (m_rows.isEmpty())
        return; // a page outside the range
    // Three copies of two pages come out as 1 1 1 2 2 2, or collated as 1 2 here and 1 2 1 2 from
    // the file later.
    for (int copy = 0; copy < (m_collate ? 1 : m_copies); ++copy)
        PaintPage();
    if (m_kept)
        KeepPage();
    m_rows.clear();
}

void PageWriter::PaintPage() {
    // The device starts on its first page. Counting painted pages rather than using m_page keeps
    // skipped pages from leaving blanks.
    if (m_paintedPages++ > 0 && !m_device.newPage())
        throw std::runtime_error("cannot start a new page");
    // drawText takes the baseline, so the first row sits one ascent below the top.
    qreal y = m_ascent;
    for (const QString& row : std::as_const(m_rows)) {
        // Left to right as stored: Qt 6.4 reorders on every drawText path,
        // TextForceLeftToRight too, but not after a LEFT-TO-RIGHT OVERRIDE,
        // which the row cannot end (its direction controls come as text).
        if (!row.isEmpty())
            m_painter.drawText(QPointF(0, y), QChar(0x202D) + row);
        y += m_lineHeight;
    }
}

// A page as its number of rows, then each row's UTF-16 length and code units.
void PageWriter::KeepPage() {
    const auto put = [this](const void* data, std::size_t size) {
        errno = 0;
        if (size > 0 && std::fwrite(data, size, 1, m_kept.get()) != 1)
            ThrowKeptPages();
    };
    const auto rows = static_cast<std::uint32_t>(m_rows.size());
    put(&rows, sizeof rows);
    for (const QString& row : std::as_const(m_rows)) {
        const auto length = static_cast<std::uint32_t>(row.size());
        put(&length, sizeof length);
        put(row.utf16(), length * sizeof(char16_t));
    }
}

bool PageWriter::ReadPage() {
    const auto get = [this](void* data, std::size_t size) {
        errno = 0;
        if (size > 0 && std::fread(data, size, 1, m_kept.get()) != 1)
            ThrowKeptPages();
    };
    std::uint32_t rows = 0;
    errno = 0;
    // Running out between pages is the normal end; running out inside one throws through `get`.
    if (std::fread(&rows, sizeof rows, 1, m_kept.get()) != 1) {
        if (std::ferror(m_kept.get()))
            ThrowKeptPages();
        return false;
    }
    m_rows.clear();
    for (std::uint32_t i = 0; i < rows; ++i) {
        std::uint32_t length = 0;
        get(&length, sizeof length);
        QString row(static_cast<qsizetype>(length), Qt::Uninitialized);
        get(row.data(), length * sizeof(char16_t));
        m_rows.append(std::move(row));
    }
    return true;
}

void PageWriter::PaintLaterCopies() {
    for (int copy = 1; copy < m_copies; ++copy) {
        errno = 0;
        // A stream needs this repositioning between writing and reading, and each further copy
        // starts again from the first page.
        if (std::fflush(m_kept.get()) != 0 || std::fseek(m_kept.get(), 0, SEEK_SET) != 0)
            ThrowKeptPages();
        while (ReadPage()) {
            if (m_monitor && m_monitor->Cancelled())
                throw PrintCancelled();
            if (m_monitor)
                m_monitor->Pages.fetch_add(1, std::memory_order_relaxed);
            PaintPage();
        }
    }
    m_rows.clear();
}

void PageWriter::Finish() {
    // Must precede the later copies, as it also stores the last page in the file they are read
    // from.
    EndPage();
    if (m_kept)
        PaintLaterCopies();
    if (!m_painter.end())
        throw std::runtime_error("cannot end the document");
}

QFontMetricsF PageWriter::Metrics() const {
    return QFontMetricsF(m_painter.font(), &m_device);
}

qreal PageWriter::PageWidth() const {
    return m_device.width();
}

} // namespace quorvane
