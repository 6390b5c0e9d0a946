/*
 * Checks the program's icon in two ways: through the sizes the QIcon offers, and through the
 * pixels of the compiled-in PNG behind each size. The pixel test runs once for 16 and once for 32,
 * sampling a corner, the top edge, the middle and the row between rim and middle.
 */
#include "ui/program_icon.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace quorvane;

namespace {

TEST(ProgramIcon, OffersTheSixteenAndThirtyTwoPixelBullsEyes) {
    const QList<QSize> sizes = ProgramIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

class IconImage : public ::testing::TestWithParam<int> {};

TEST_P(IconImage, IsASixteenColourBullsEyeOnTransparency) {
    const int size = GetParam();
    ProgramIcon(); // registers the compiled-in images
    const QImage image(QStringLiteral(":/icons/quorvane-%1.png").arg(size));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(size, size));
    // Asserted before the colour count, because colorCount() is 0 for an image without a colour
    // table and would pass the limit of 16.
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
    // The set holds raw pixel values and rgb() is fully opaque, so a half-transparent yellow would
    // not match.
    EXPECT_TRUE(seen.contains(QColor(Qt::yellow).rgb()));
    EXPECT_TRUE(seen.contains(QColor(Qt::red).rgb()));
    EXPECT_TRUE(seen.contains(QColor(Qt::black).rgb()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconImage, ::testing::Values(16, 32),
                         [](const auto& info) { return "Px" + std::to_string(info.param); });

} // namespace
