/*
 * Builds a sans-serif font with fallback faces, and shrinks a given font until the texts fit a
 * room. Each text is tested alone against the whole room, so the texts are not assumed to share
 * it.
 */
#include "ui/text_fit.h"

#include <QFontMetrics>

#include <climits>

namespace quorvane {

namespace {

constexpr double kSmallestPoints = 6.0;

bool Fits(const QFont& font, const QStringList& texts, QSize room, TextFlow flow) {
    const QFontMetrics metrics(font);
    if (metrics.height() > room.height())
        return false;
    for (const QString& text : texts) {
        if (flow == TextFlow::SingleLine) {
            if (metrics.horizontalAdvance(text) > room.width())
                return false;
            continue;
        }
        // The unlimited height lets wrapped text grow to what it needs. Width is still checked,
        // because a word wider than the room is not broken.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX),
                                                  Qt::AlignLeft | Qt::TextWordWrap, text);
        if (needed.width() > room.width() || needed.height() > room.height())
            return false;
    }
    return true;
}

} // namespace

QFont SansSerif(double points, bool bold) {
    // Registered once, for every window: the designed face is rarely installed.
    static const bool registered = [] {
        QFont::insertSubstitutions("MS Sans Serif",
                                   {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial",
                                    "Helvetica", "Nimbus Sans", "DejaVu Sans", "Noto Sans"});
        return true;
    }();
    (void)registered;
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont FitFont(QFont font, const QStringList& texts, QSize room, TextFlow flow) {
    // From 7.2 points the steps are 6.7 and 6.2, as 5.7 would be too small. The result may
    // therefore still not fit.
    while (!Fits(font, texts, room, flow) && font.pointSizeF() - 0.5 >= kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

} // namespace quorvane
