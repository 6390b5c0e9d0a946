#include "ui/printer/row_breaker.h"

#include "ui/printer/page_writer.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

RowBreaker::RowBreaker(PageWriter& writer)
    : m_writer(writer), m_metrics(writer.Metrics()), m_width(writer.PageWidth()),
      m_maxWidth(m_metrics.maxWidth()), m_asciiPitch(AsciiPitch(m_metrics)),
      m_guess(m_maxWidth > 0 ? std::max<qsizetype>(1, static_cast<qsizetype>(m_width / m_maxWidth))
                             : 1),
      m_maxRow(std::max<qsizetype>(64, 4 * m_guess)) {}

void RowBreaker::Add(QStringView text) {
    while (!text.isEmpty()) {
        const qsizetype take = std::min(text.size(), m_maxRow);
        m_pending += text.first(take);
        text = text.sliced(take);
        while (BreakRow()) {
        }
    }
}

void RowBreaker::EndLine() {
    while (BreakRow()) {
    }
    m_writer.Line(m_pending);
    m_pending.clear();
}

// Prints one row off the front when what is pending needs more than one.
bool RowBreaker::BreakRow() {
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
qsizetype RowBreaker::LongestFit(qsizetype limit) const {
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

bool RowBreaker::Fits(qsizetype count) const {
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
qreal RowBreaker::AsciiPitch(const QFontMetricsF& metrics) {
    QString ascii;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        ascii += QChar(c);
    const qreal pitch = metrics.horizontalAdvance(QStringLiteral("M"));
    const qreal all = metrics.horizontalAdvance(ascii);
    return std::abs(all - pitch * ascii.size()) < pitch / 100 ? all / ascii.size() : 0;
}

} // namespace quorvane
