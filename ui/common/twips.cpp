#include "ui/common/twips.h"

#include <cmath>

namespace quorvane {

int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

double PixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

QRect TwipsRect(int left, int top, int width, int height) {
    // Edges rather than sizes are rounded, so neighbours that touch in twips touch in pixels.
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    return QRect(x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y);
}

} // namespace quorvane
