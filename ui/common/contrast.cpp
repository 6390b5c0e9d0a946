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
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

namespace quorvane {
namespace {

// Where a widget keeps the colour it was designed with.
constexpr const char* kDesignedColour = "quorvaneDesignedColour";

// Black on #efefef, the light palette Qt falls back on, is 18.3:1; only
// black on white or nearly so reaches this.
constexpr double kHighContrastPalette = 19.5;

// A channel's linear light, worked out once for each of the 256 values: every
// shade tried and every colour of a drawn sample asks for three.
double Linear(int channel) {
    static const std::array<double, 256> kLinear = [] {
        std::array<double, 256> linear{};
        for (int value = 0; value < 256; ++value) {
            const double c = value / 255.0;
            linear[value] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return linear;
    }();
    return kLinear[static_cast<std::size_t>(channel)];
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
        if (reaches(Shade(designed, middle, lighter)))
            reached = middle;
        else
            fails = middle;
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

// The strongest colour that covers a few pixels of a drawn text, as a
// reader's eye and the tests take it, as contrast against the background.
double StrongestContrast(const QImage& image, int fromRow, int toRow, const QColor& background) {
    // Sorted, each colour's pixels stand together and are counted in one pass.
    // The background, most of the band, shows no contrast and is left out.
    const QRgb plain = background.rgb();
    std::vector<QRgb> pixels;
    for (int y = fromRow; y < toRow; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::copy_if(line, line + image.width(), std::back_inserter(pixels),
                     [plain](QRgb pixel) { return pixel != plain; });
    }
    std::sort(pixels.begin(), pixels.end());
    double strongest = 1;
    for (auto run = pixels.begin(); run != pixels.end();) {
        const auto next = std::upper_bound(run, pixels.end(), *run);
        if (next - run >= 3)
            strongest = std::max(strongest, ContrastRatio(QColor(*run), background));
        run = next;
    }
    return strongest;
}

// The contrast a text shows as drawn: the strokes of small, thin text seldom
// cover whole pixels, so its smoothed edges show less than its colour has.
// Where glyphs fall between pixels changes that, so the sample is drawn at
// four quarter-pixel offsets and the weakest counts.
class DrawnSample {
public:
    DrawnSample(const QFont& font, const QString& sample, qreal pixelRatio)
        : m_font(font), m_sample(sample), m_pixelRatio(pixelRatio) {
        const QFontMetrics metrics(font);
        m_band = QSize(metrics.horizontalAdvance(sample) + 3, metrics.height());
    }

    double Contrast(const QColor& colour, const QColor& background) const {
        const QImage image = Draw(colour, background);
        const int rows = image.height() / kOffsets;
        double weakest = 21;
        for (int i = 0; i < kOffsets; ++i)
            weakest =
                std::min(weakest, StrongestContrast(image, i * rows, (i + 1) * rows, background));
        return weakest;
    }

    // How much of a pixel the strokes cover at most, among pixels a few
    // share: black drawn on white, at the weakest offset.
    double Ink() const {
        const QImage image = Draw(Qt::black, Qt::white);
        const int rows = image.height() / kOffsets;
        int weakest = 255;
        for (int i = 0; i < kOffsets; ++i) {
            std::array<int, 256> counts{};
            for (int y = i * rows; y < (i + 1) * rows; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    ++counts[255 - std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])})];
            }
            int level = 255;
            while (level > 0 && counts[level] < 3)
                --level;
            weakest = std::min(weakest, level);
        }
        return weakest / 255.0;
    }

private:
    static constexpr int kOffsets = 4;

    QImage Draw(const QColor& colour, const QColor& background) const {
        QImage image(QSize(m_band.width(), m_band.height() * kOffsets) * m_pixelRatio,
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(m_pixelRatio);
        image.fill(background);
        QPainter painter(&image);
        painter.setFont(m_font);
        painter.setPen(colour);
        for (int i = 0; i < kOffsets; ++i)
            painter.drawText(QRectF(QPointF(1 + i / double(kOffsets), i * m_band.height()), m_band),
                             Qt::AlignLeft | Qt::AlignVCenter, m_sample);
        return image;
    }

    QFont m_font;
    QString m_sample;
    qreal m_pixelRatio;
    QSize m_band;
};

// The colour a pixel shows where a stroke covers the share ink of it.
QColor Smoothed(const QColor& colour, const QColor& background, double ink) {
    const auto channel = [ink](int c, int b) {
        return static_cast<int>(std::lround(b + (c - b) * ink));
    };
    return QColor(channel(colour.red(), background.red()),
                  channel(colour.green(), background.green()),
                  channel(colour.blue(), background.blue()));
}

// The shade of the designed colour that the sample shows with the contrast
// needed once drawn. Worked out from how much of a pixel its strokes cover,
// then drawn to be sure: where the screen's smoothing rounds otherwise, the
// next shade on is tried.
QColor DrawnReadable(const QColor& designed, const QColor& background, const QColor& text,
                     double needed, const DrawnSample& sample) {
    const double ink = sample.Ink();
    QColor shown = text;
    for (double aim = needed; aim < needed + 1; aim += 0.1) {
        shown = Readable(designed, text, [&](const QColor& colour) {
            return ContrastRatio(Smoothed(colour, background, ink), background) >= aim;
        });
        if (sample.Contrast(shown, background) >= needed)
            break;
    }
    return shown;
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
    // Only these roles become the widget's own; the rest follow its parent.
    QPalette own;
    // The groups mostly share a background, so one shade serves them all.
    QColor shadedOn;
    double shadedFor = 0;
    QColor shaded;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor window = behind.color(group, QPalette::Window);
        const QColor text = behind.color(group, QPalette::WindowText);
        const double needed = NeededContrast(window, text);
        QColor shown = designed;
        if (ContrastRatio(designed, window) < needed) {
            if (window != shadedOn || needed != shadedFor) {
                const DrawnSample sample(widget.font(), SampleText(widget),
                                         widget.devicePixelRatioF());
                shaded = DrawnReadable(designed, window, text, needed, sample);
                shadedOn = window;
                shadedFor = needed;
            }
            shown = shaded;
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
