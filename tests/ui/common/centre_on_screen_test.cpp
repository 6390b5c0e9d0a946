/*
 * Checks the centring of windows at two levels. The parameterised cases and the conversion test
 * compare plain arithmetic with exact numbers and need no window, while the last test shows a real
 * one and measures where its frame lands. Positions are worked out in twips, fifteen to a pixel,
 * and half twips are kept until they are converted.
 */
#include "ui/common/centre_on_screen.h"
#include "ui/common/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace quorvane;

namespace {

struct CentreCase {
    const char* Name;
    float ScreenWidth, ScreenHeight, WindowWidth, WindowHeight;
    float Left, Top;
};

class CentreOnScreenCases : public ::testing::TestWithParam<CentreCase> {};

// Half of 7721 - 6720 is 500.5, and half of 6000 - 6810 is -405: a window wider than the screen
// starts left of its edge. Halves are exact in a float, so plain equality holds.
TEST_P(CentreOnScreenCases, HalfTheDifferenceUnroundedAndUnclamped) {
    const CentreCase& c = GetParam();
    const TwipsPoint edge =
        CentreOnScreen(c.ScreenWidth, c.ScreenHeight, c.WindowWidth, c.WindowHeight);
    EXPECT_EQ(edge.Left, c.Left);
    EXPECT_EQ(edge.Top, c.Top);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CentreOnScreenCases,
    ::testing::Values(CentreCase{"Screen1280x960", 19200, 14400, 6810, 6750, 6195, 3825},
                      CentreCase{"OddDifferences", 7721, 7261, 6720, 6260, 500.5f, 500.5f},
                      CentreCase{"ScreenTooSmall", 6000, 5000, 6810, 6750, -405, -875},
                      CentreCase{"OddAndTooSmall", 6000, 5000, 7001, 6001, -500.5f, -500.5f},
                      CentreCase{"ExactFit", 6810, 6750, 6810, 6750, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Twips, FifteenToAPixelWithEdgesRounded) {
    EXPECT_EQ(TwipsToPixels(15), 1);
    EXPECT_EQ(TwipsToPixels(500.5), 33);
    EXPECT_EQ(TwipsToPixels(-500.5), -33);
    EXPECT_EQ(PixelsToTwips(448), 6720);
    // 2000 and 4535 are a third of a pixel off the grid; the edges round on their own.
    EXPECT_EQ(TwipsRect(2000, 1200, 2535, 495), QRect(133, 80, 169, 33));
    EXPECT_EQ(TwipsRect(120, 600, 6495, 1935), QRect(8, 40, 433, 129));
}

TEST(CentreWindowOnScreen, PutsTheOuterFrameInTheMiddleOfThePrimaryScreen) {
    QWidget window;
    window.setFixedSize(448, 402);
    CentreOnScreen(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect outer = window.frameGeometry();
    // One pixel of slack, since an odd difference cannot be split evenly and center() gives whole
    // pixels.
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
}

} // namespace
