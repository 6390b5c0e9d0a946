#include "ui/text_fit.h"

#include <QFontMetrics>

namespace quorvane {

namespace {

constexpr double kSmallestPoints = 6.0;

bool Fits(const QFont& font, const QStringList& texts, QSize room) {
    const QFontMetrics metrics(font);
    if (metrics.height() > room.height())
        return false;
    for (const QString& text : texts) {
        if (metrics.horizontalAdvance(text) > room.width())
            return false;
    }
    return true;
}

} // namespace

QFont FitFont(QFont font, const QStringList& texts, QSize room) {
    while (!Fits(font, texts, room) && font.pointSizeF() - 0.5 >= kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

} // namespace quorvane
