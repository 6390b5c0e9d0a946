#pragma once

#include "print/print_monitor.h"

#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

namespace quorvane {

// Paints lines one below the other onto a paged device, one document, in a
// fixed-pitch font, starting a new page whenever a page is full and keeping
// to the chosen page range.
class PageWriter {
public:
    // Begins the document; an empty range is every page. Cancel on the
    // monitor, if one is given, makes the next line throw PrintCancelled.
    PageWriter(QPagedPaintDevice& device, QPageRanges pages, PrintMonitor* monitor);
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    ~PageWriter();

    // One printed row, which must fit the page's width.
    void Line(const QString& text);
    // Ends the document.
    void Finish();

    QFontMetricsF Metrics() const;
    qreal PageWidth() const;

private:
    bool Wanted(int page) const { return m_pages.isEmpty() || m_pages.contains(page); }

    QPagedPaintDevice& m_device;
    PrintMonitor* m_monitor;
    QPageRanges m_pages; // empty: every page
    QPainter m_painter;
    qreal m_lineHeight = 0;
    qreal m_ascent = 0;
    qreal m_pageHeight = 0;
    qreal m_y = 0;
    int m_page = 1;
    int m_paintedPage = 0;
};

} // namespace quorvane
