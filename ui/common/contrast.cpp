#include "ui/common/contrast.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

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

using Reaches = std::function<bool(const QColor&)>;

// The least step towards white or black at which the shade reaches, or 256
// where none does. Moving towards the background first loses contrast and
// then gains it, so once a step reaches, every further one does.
int LeastStep(const QColor& designed, bool lighter, const Reaches& reaches) {
    if (!reaches(Shade(designed, 255, lighter)))
        return 256;
    int fails = 0;
    int reached = 255;
    while (reached - fails > 1) {
        const int middle = (fails + reached) / 2;
        (reaches(Shade(designed, middle, lighter)) ? reached : fails) = middle;
    }
    return reached;
}

QColor Readable(const QColor& designed, const QColor& text, const Reaches& reaches) {
    const QColor rgb = designed.toRgb();
    if (reaches(rgb))
        return designed;
    const int lighter = LeastStep(rgb, true, reaches);
    const int darker = LeastStep(rgb, false, reaches);
    if (std::min(lighter, darker) > 255)
        return text;
    return lighter <= darker ? Shade(rgb, lighter, true) : Shade(rgb, darker, false);
}

// The contrast a text shows as drawn: the strokes of small, thin text seldom
// cover whole pixels, so its smoothed edges show less than its colour has.
// As a reader's eye, and the tests, take it: the strongest colour that
// covers a few pixels. Where glyphs fall between pixels changes that, so the
// sample is drawn at four quarter-pixel offsets and the weakest counts.
double DrawnContrast(const QColor& colour, const QColor& background, const QFont& font,
                     const QString& sample, qreal pixelRatio) {
    constexpr int kOffsets = 4;
    const QFontMetrics metrics(font);
    const QSize band(metrics.horizontalAdvance(sample) + 3, metrics.height());
    QImage image(QSize(band.width(), band.height() * kOffsets) * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    for (int i = 0; i < kOffsets; ++i)
        painter.drawText(QRectF(QPointF(1 + i / double(kOffsets), i * band.height()), band),
                         Qt::AlignLeft | Qt::AlignVCenter, sample);
    painter.end();
    const int rows = image.height() / kOffsets;
    double weakest = 21;
    for (int i = 0; i < kOffsets; ++i) {
        std::map<QRgb, int> counts;
        for (int y = i * rows; y < (i + 1) * rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                ++counts[line[x]];
        }
        double strongest = 1;
        for (const auto& [rgb, count] : counts)
            if (count >= 3)
                strongest = std::max(strongest, ContrastRatio(QColor(rgb), background));
        weakest = std::min(weakest, strongest);
    }
    return weakest;
}

// What the widget writes in its designed colour, to try shades on.
QString SampleText(const QWidget& widget) {
    QString text;
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget))
        text = frame->title();
    else if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    return text.isEmpty() ? QStringLiteral("0123456789") : text;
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
    const QString sample = SampleText(widget);
    // Only these roles become the widget's own; the rest follow its parent.
    QPalette own;
    QColor window, text, shown;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (behind.color(group, QPalette::Window) != window ||
            behind.color(group, QPalette::WindowText) != text) {
            window = behind.color(group, QPalette::Window);
            text = behind.color(group, QPalette::WindowText);
            const double needed = NeededContrast(window, text);
            shown = Readable(designed, text, [&](const QColor& colour) {
                return DrawnContrast(colour, window, widget.font(), sample,
                                     widget.devicePixelRatioF()) >= needed;
            });
        }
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
    return Readable(designed, text, [&](const QColor& colour) {
        return ContrastRatio(colour, background) >= needed;
    });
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
