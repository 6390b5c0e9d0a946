#pragma once

#include <QColor>

class QEvent;
class QWidget;

namespace quorvane {

// Contrast as readers of text judge it: the relative luminance of an sRGB
// colour (0 for black, 1 for white) and the ratio (L1 + 0.05) / (L2 + 0.05)
// of two colours, from 1:1 for equal ones to 21:1 for black on white.
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// Text must reach 4.5:1 against its background. A palette that is itself
// high contrast, plain black and white, asks for 7:1: whoever chose it needs
// more than most.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kHighContrastText = 7.0;
double NeededContrast(const QColor& window, const QColor& windowText);

// Gives the widget a designed text colour (its text, and a plain frame's
// line), drawn readable on whatever it is drawn on. Where the colour falls
// short, the same hue is lightened towards white or darkened towards black,
// by as little as it takes (the palette's own text colour where no shade of
// the hue will do), until the widget's text, in its
// font, shows the contrast needed once drawn with smoothed edges, as thin
// text shows less than its colour has. Remembers the colour so that
// RefreshFixedColours can work it out again for a new palette. Children that
// set no colour of their own draw in it too.
void SetFixedTextColour(QWidget& widget, const QColor& designed);

// Works out every remembered colour in the window again; the window calls it
// from changeEvent when IsPaletteChange says the desktop's colours changed.
void RefreshFixedColours(QWidget& window);
bool IsPaletteChange(const QEvent& event);

} // namespace quorvane
