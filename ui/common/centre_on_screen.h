#pragma once

class QWidget;

namespace quorvane {

// A window's outer top-left corner in twips, from the screen's top-left corner.
struct TwipsPoint {
    float Left;
    float Top;
};

// Half the difference of screen and window, per axis, in single precision.
// Nothing is rounded or clamped: a window larger than the screen gets a
// negative edge and overhangs both sides equally, and an odd difference
// keeps its half twip.
TwipsPoint CentreOnScreen(float screenWidth, float screenHeight, float windowWidth,
                          float windowHeight);

// Moves a top-level window so that its outer frame (title bar and borders
// included) is centred on the primary screen, taskbars included. Call it
// before the first show. Until the window manager has framed the window its
// frame is not known, so the window is centred once more, a single time,
// when it is first exposed with a frame of a different size.
void CentreOnScreen(QWidget& window);

} // namespace quorvane
