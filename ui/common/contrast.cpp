#include "ui/common/contrast.h"

#include <QEvent>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace quorvane {
namespace {

// Where a widget keeps the colour it was designed with.
constexpr const char* kDesignedColour = "quorvaneDesignedColour";

// Black on #efefef, the light palette Qt falls back on, is 18.3:1; only
// black on white or nearly so reaches this.
constexpr double kHighContrastPalette = 19.5;

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The hue at step k of 255 towards white (lighter) or black: mixing with
// white or scaling towards black keeps the ratios between the channels'
// distances from grey, and so the hue.
QColor Shade(const QColor& colour, int k, bool lighter) {
    const auto channel = [&](int c) {
        return lighter ? c + static_cast<int>(std::lround((255 - c) * k / 255.0))
                       : static_cast<int>(std::lround(c * (255 - k) / 255.0));
    };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

// The widget's colours are drawn on the background of the nearest widget
// behind it that fills one: a window always does.
const QWidget& Backdrop(const QWidget& widget) {
    const QWidget* behind = widget.parentWidget();
    while (behind != nullptr && !behind->isWindow() && !behind->autoFillBackground())
        behind = behind->parentWidget();
    return behind != nullptr ? *behind : widget;
}

void ApplyDesignedColour(QWidget& widget, const QColor& designed) {
    const QPalette& behind = Backdrop(widget).palette();
    // Only these roles become the widget's own; the rest follow its parent.
    QPalette own;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor window = behind.color(group, QPalette::Window);
        const QColor text = behind.color(group, QPalette::WindowText);
        const QColor shown = ReadableColour(designed, window, text, NeededContrast(window, text));
        own.setColor(group, QPalette::WindowText, shown);
        own.setColor(group, QPalette::Text, shown);
    }
    widget.setPalette(own);
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double NeededContrast(const QColor& window, const QColor& windowText) {
    return ContrastRatio(window, windowText) >= kHighContrastPalette ? kHighContrastText
                                                                     : kTextContrast;
}

QColor ReadableColour(const QColor& designed, const QColor& background, const QColor& text,
                      double needed) {
    const QColor rgb = designed.toRgb();
    if (ContrastRatio(rgb, background) >= needed)
        return designed;
    // The first step, either way, that reaches it; lighter first on a tie
    // only where that reads better.
    for (int k = 1; k <= 255; ++k) {
        const QColor lighter = Shade(rgb, k, true);
        const QColor darker = Shade(rgb, k, false);
        const double lighterContrast = ContrastRatio(lighter, background);
        const double darkerContrast = ContrastRatio(darker, background);
        if (lighterContrast >= needed || darkerContrast >= needed)
            return lighterContrast >= darkerContrast ? lighter : darker;
    }
    return text;
}

void SetFixedTextColour(QWidget& widget, const QColor& designed) {
    widget.setProperty(kDesignedColour, designed);
    ApplyDesignedColour(widget, designed);
}

void RefreshFixedColours(QWidget& window) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const QVariant designed = widget->property(kDesignedColour);
        if (designed.isValid())
            ApplyDesignedColour(*widget, designed.value<QColor>());
    }
}

bool IsPaletteChange(const QEvent& event) {
    return event.type() == QEvent::PaletteChange ||
           event.type() == QEvent::ApplicationPaletteChange;
}

} // namespace quorvane
