#pragma once

#include <QRect>

namespace quorvane {

// The window is laid out in twips, 1440 to the inch. Qt's device-independent
// pixels are pixels at 96 dpi, 15 twips each; Qt itself scales them up on
// high-density screens, so the layout keeps its proportions everywhere.
inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel; half pixels round away from zero.
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);

// A control's place in its parent, given as left, top, width and height in twips.
QRect TwipsRect(int left, int top, int width, int height);

} // namespace quorvane
