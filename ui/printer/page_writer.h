#pragma once

#include "print/print_monitor.h"

#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

class QPagedPaintDevice;

namespace quorvane {

// Paints lines one below the other onto a paged device, one document, in a
// fixed-pitch font, starting a new page whenever a page is full and keeping
// to the chosen page range. Each page is held until it is full, so that it
// can go in more than once: `copies` times in turn, or, collated, the whole
// document `copies` times, its pages kept meanwhile in a nameless file of
// $TMPDIR. Memory stays at one page's rows either way.
class PageWriter {
public:
    // Begins the document; an empty range is every page. Cancel on the
    // monitor, if one is given, makes the next line throw PrintCancelled.
    PageWriter(QPagedPaintDevice& device, QPageRanges pages, PrintMonitor* monitor, int copies = 1,
               bool collate = false);
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    ~PageWriter();

    // One printed row, which must fit the page's width.
    void Line(const QString& text);
    // Paints the last page and the later collated copies, and ends the document.
    void Finish();

    QFontMetricsF Metrics() const;
    qreal PageWidth() const;

private:
    bool Wanted(int page) const { return m_pages.isEmpty() || m_pages.contains(page); }
    void EndPage();
    void PaintPage();
    void KeepPage();
    bool ReadPage();
    void PaintLaterCopies();

    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    QPagedPaintDevice& m_device;
    PrintMonitor* m_monitor;
    QPageRanges m_pages; // empty: every page
    int m_copies;
    bool m_collate;
    QPainter m_painter;
    qreal m_lineHeight = 0;
    qreal m_ascent = 0;
    qreal m_pageHeight = 0;
    qreal m_y = 0;
    int m_page = 1;
    int m_paintedPages = 0;
    QStringList m_rows;                           // the current page's, while it is wanted
    std::unique_ptr<std::FILE, CloseFile> m_kept; // the pages, for collated copies
};

} // namespace quorvane
