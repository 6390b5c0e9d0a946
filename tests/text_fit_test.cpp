/*
 * Pins down how FitFont picks a size: the given one where all texts fit the room, otherwise
 * smaller by half-point steps until width and height both fit, but not below six points. Limits
 * are measured with QFontMetrics at run time, since the same font can measure differently from one
 * machine to another.
 */
#include "ui/text_fit.h"

#include <QFontMetrics>

#include <cmath>
#include <gtest/gtest.h>

using namespace quorvane;

namespace {

QFont Sans(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

TEST(FitFont, KeepsTheSizeWhereEveryTextFits) {
    const QFont fitted = FitFont(Sans(12), {"Quit", "Jackpot!!"}, QSize(1000, 100));
    EXPECT_EQ(fitted.pointSizeF(), 12.0);
}

TEST(FitFont, ShrinksInHalfPointsUntilTheWidestTextFits) {
    const QStringList texts{"7", "Generate Lotto 649 Numbers", "Quit"};
    const int designedWidth = QFontMetrics(Sans(12)).horizontalAdvance(texts[1]);
    // Three quarters of the width at 12 points forces a shrink.
    const QSize room(designedWidth * 3 / 4, 100);

    const QFont fitted = FitFont(Sans(12), texts, room);
    EXPECT_LT(fitted.pointSizeF(), 12.0);
    EXPECT_EQ(std::fmod(fitted.pointSizeF(), 0.5), 0.0);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(texts[1]), room.width());
    // The largest that fits: half a point more would not have.
    QFont larger = fitted;
    larger.setPointSizeF(fitted.pointSizeF() + 0.5);
    EXPECT_GT(QFontMetrics(larger).horizontalAdvance(texts[1]), room.width());
}

TEST(FitFont, ShrinksForHeightToo) {
    // Four pixels short of a line at 18 points, with ample width, so height decides.
    const QSize room(1000, QFontMetrics(Sans(18)).height() - 4);
    EXPECT_LE(QFontMetrics(FitFont(Sans(18), {"49"}, room)).height(), room.height());
}

TEST(FitFont, StopsAtSixPointsWhereNothingCouldFit) {
    EXPECT_EQ(FitFont(Sans(8), {"Generate Lotto 649 Numbers"}, QSize(5, 5)).pointSizeF(), 6.0);
}

} // namespace
