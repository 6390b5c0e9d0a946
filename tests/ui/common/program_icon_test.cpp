#include "ui/common/program_icon.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace quorvane;

namespace {

TEST(ProgramIcon, OffersTheSixteenAndThirtyTwoPixelBullsEyes) {
    const QIcon icon = ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes.size(), 2);
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        // Each size is its own image, pixel for pixel, not the other scaled.
        const QImage png(QStringLiteral(":/icons/quorvane-%1.png").arg(size));
        const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, png.convertToFormat(QImage::Format_ARGB32));
    }
}

class IconImage : public ::testing::TestWithParam<int> {};

TEST_P(IconImage, IsASixteenColourBullsEyeOnTransparency) {
    const int size = GetParam();
    ProgramIcon(); // registers the compiled-in images
    const QImage image(QStringLiteral(":/icons/quorvane-%1.png").arg(size));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(size, size));
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_LE(image.colorCount(), 16);

    const int mid = size / 2;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corners stay transparent";
    EXPECT_EQ(QColor(image.pixel(mid, mid)), QColor(Qt::red)) << "red bull";
    EXPECT_EQ(QColor(image.pixel(mid, 0)), QColor(Qt::black)) << "black rim";
    // From the rim to the middle the colours run through red, yellow and black.
    QSet<QRgb> seen;
    for (int x = 0; x <= mid; ++x)
        seen.insert(image.pixel(x, mid));
    EXPECT_TRUE(seen.contains(QColor(Qt::yellow).rgb()));
    EXPECT_TRUE(seen.contains(QColor(Qt::red).rgb()));
    EXPECT_TRUE(seen.contains(QColor(Qt::black).rgb()));
}

// Outlined in black: no two fills meet side by side, nor a fill and the
// transparent background, anywhere around the rings.
TEST_P(IconImage, EdgesEveryRingInBlack) {
    const int size = GetParam();
    ProgramIcon();
    const QImage image(QStringLiteral(":/icons/quorvane-%1.png").arg(size));
    ASSERT_FALSE(image.isNull());
    const QRgb clear = 0, black = QColor(Qt::black).rgb(), red = QColor(Qt::red).rgb(),
               yellow = QColor(Qt::yellow).rgb();
    const auto at = [&](int x, int y) -> QRgb {
        if (!image.rect().contains(x, y))
            return clear;
        const QRgb pixel = image.pixel(x, y);
        return qAlpha(pixel) == 0 ? clear : pixel;
    };

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb here = at(x, y);
            ASSERT_TRUE(here == clear || here == black || here == red || here == yellow)
                << "blended colour at " << x << "," << y;
            if (here != red && here != yellow)
                continue;
            for (const QPoint side : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QRgb next = at(x + side.x(), y + side.y());
                EXPECT_TRUE(next == here || next == black)
                    << "no black between " << x << "," << y << " and its neighbour " << x + side.x()
                    << "," << y + side.y();
            }
        }
    }

    // Across the middle row from the rim: black, then each ring and its black
    // edge in turn, red and yellow taking turns, down to the red bull.
    QList<QRgb> runs;
    const int mid = size / 2;
    for (int x = 0; x < mid; ++x)
        if (runs.isEmpty() || runs.last() != at(x, mid))
            runs << at(x, mid);
    ASSERT_GE(runs.size(), 5);
    EXPECT_EQ(runs.first(), black);
    EXPECT_EQ(runs.last(), red);
    for (int i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], i % 2 == 0 ? black : (i % 4 == 1 ? red : yellow)) << "run " << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconImage, ::testing::Values(16, 32),
                         [](const auto& info) { return "Px" + std::to_string(info.param); });

} // namespace
