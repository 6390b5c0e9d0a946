#pragma once

#include <QFontMetricsF>
#include <QString>
#include <QStringView>

namespace quorvane {

class PageWriter;

// Breaks each file line into printed rows no wider than the page: after a
// space near the right edge where there is one, else at the edge itself.
// Text comes in and leaves as rows, a few rows' worth at a time, so a line of
// any length takes no more memory than a short one.
class RowBreaker {
public:
    explicit RowBreaker(PageWriter& writer);

    // More of the current line.
    void Add(QStringView text);
    // The line's last row, an empty one for an empty line.
    void EndLine();

private:
    bool BreakRow();
    qsizetype LongestFit(qsizetype limit) const;
    bool Fits(qsizetype count) const;
    static qreal AsciiPitch(const QFontMetricsF& metrics);

    PageWriter& m_writer;
    QFontMetricsF m_metrics;
    qreal m_width;
    qreal m_maxWidth;
    qreal m_asciiPitch;
    qsizetype m_guess; // characters of the widest kind that fit in a row
    qsizetype m_maxRow;
    QString m_pending; // the current line's text not yet printed
};

} // namespace quorvane
