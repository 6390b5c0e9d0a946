#include "ui/print/page_writer.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>

#include <stdexcept>
#include <utility>

namespace quorvane {

namespace {

constexpr qreal kFontPoints = 10;

} // namespace

PageWriter::PageWriter(QPagedPaintDevice& device, QPageRanges pages, PrintMonitor* monitor)
    : m_device(device), m_monitor(monitor), m_pages(std::move(pages)) {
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
    if (m_painter.isActive())
        m_painter.end();
}

void PageWriter::Line(const QString& text) {
    if (m_monitor && m_monitor->Cancelled())
        throw PrintCancelled();
    // At least one line on every page, however small the page.
    if (m_y > 0 && m_y + m_lineHeight > m_pageHeight) {
        ++m_page;
        m_y = 0;
    }
    if (Wanted(m_page)) {
        if (m_paintedPage != m_page) {
            if (m_paintedPage != 0 && !m_device.newPage())
                throw std::runtime_error("cannot start a new page");
            m_paintedPage = m_page;
            if (m_monitor)
                m_monitor->Pages.fetch_add(1, std::memory_order_relaxed);
        }
        // Left to right as stored: Qt 6.4 reorders on every drawText path,
        // TextForceLeftToRight too, but not after a LEFT-TO-RIGHT OVERRIDE,
        // which the line cannot end (its direction controls come as text).
        if (!text.isEmpty())
            m_painter.drawText(QPointF(0, m_y + m_ascent), QChar(0x202D) + text);
    }
    m_y += m_lineHeight;
}

void PageWriter::Finish() {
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
