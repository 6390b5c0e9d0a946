// The designed colours on every kind of desktop palette, measured from the
// windows' own pixels: what a reader sees, not what the code meant to draw.
#include "tests/support/form1_fixture.h"
#include "ui/about/frmabout.h"
#include "ui/common/contrast.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <cmath>
#include <map>
#include <ostream>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

const QColor kNavy(0, 0, 128);
const QColor kDarkRed(192, 0, 0);

TEST(ContrastRatio, FollowsRelativeLuminance) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kNavy, kNavy), 1.0);
    EXPECT_NEAR(ContrastRatio(kNavy, Qt::white), 16.0, 0.05);
    EXPECT_NEAR(ContrastRatio(kDarkRed, Qt::white), 6.48, 0.01);
    EXPECT_NEAR(ContrastRatio(kNavy, QColor(0x32, 0x32, 0x32)), 1.25, 0.01);
}

TEST(NeededContrast, AsksMoreOfAHighContrastPalette) {
    EXPECT_EQ(NeededContrast(QColor(0xef, 0xef, 0xef), Qt::black), 4.5);
    EXPECT_EQ(NeededContrast(QColor(0x32, 0x32, 0x32), QColor(0xee, 0xee, 0xec)), 4.5);
    EXPECT_EQ(NeededContrast(Qt::white, Qt::black), 7.0);
    EXPECT_EQ(NeededContrast(Qt::black, Qt::white), 7.0);
}

// A desktop's palette: its window and text colours, the rest derived.
struct Theme {
    const char* Name;
    QColor Window, Text; // none: the palette the application started with
    double Needed;       // the least contrast every text must show
};

void PrintTo(const Theme& theme, std::ostream* out) {
    *out << theme.Name;
}

QPalette ThemePalette(const Theme& theme) {
    QPalette palette(theme.Window, theme.Window);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, theme.Text);
    palette.setColor(QPalette::Base, theme.Window);
    return palette;
}

struct ShadeCase {
    const char* Name;
    QColor Designed, Background, Text; // the colour, and the palette it is drawn on
    double Needed;                     // as the palette asks
    enum { Kept, Lighter, Darker } Expect;
};

void PrintTo(const ShadeCase& c, std::ostream* out) {
    *out << c.Name;
}

class FixedTextColourTest : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(FixedTextColourTest, KeepsOrShadesTheHueEnough) {
    const ShadeCase& c = GetParam();
    ASSERT_EQ(NeededContrast(c.Background, c.Text), c.Needed);
    QWidget window;
    window.setPalette(ThemePalette({c.Name, c.Background, c.Text, c.Needed}));
    auto* label = new QLabel(QStringLiteral("0123456789"), &window);
    SetFixedTextColour(*label, c.Designed);
    const QColor shown = label->palette().color(QPalette::Active, QPalette::WindowText);
    switch (c.Expect) {
    case ShadeCase::Kept:
        EXPECT_EQ(shown, c.Designed);
        return;
    case ShadeCase::Lighter:
    case ShadeCase::Darker:
        break;
    }
    // Thin text shows less than its colour has: the colour itself has more.
    EXPECT_GE(ContrastRatio(shown, c.Background), c.Needed);
    EXPECT_NEAR(shown.hsvHue(), c.Designed.hsvHue(), 2) << shown.name().toStdString();
    EXPECT_EQ(RelativeLuminance(shown) > RelativeLuminance(c.Designed),
              c.Expect == ShadeCase::Lighter);
}

const QColor kSlate(0x12, 0x34, 0x56);

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedTextColourTest,
    ::testing::Values(
        ShadeCase{"NavyOnLight", kNavy, QColor(0xef, 0xef, 0xef), kSlate, 4.5, ShadeCase::Kept},
        ShadeCase{"DarkRedOnLight", kDarkRed, QColor(0xef, 0xef, 0xef), kSlate, 4.5,
                  ShadeCase::Kept},
        ShadeCase{"NavyOnDark", kNavy, QColor(0x32, 0x32, 0x32), Qt::white, 4.5,
                  ShadeCase::Lighter},
        ShadeCase{"DarkRedOnDark", kDarkRed, QColor(0x32, 0x32, 0x32), Qt::white, 4.5,
                  ShadeCase::Lighter},
        ShadeCase{"DarkRedOnGrey", kDarkRed, QColor(0x80, 0x80, 0x80), kSlate, 4.5,
                  ShadeCase::Darker},
        ShadeCase{"DarkRedOnWhiteHighContrast", kDarkRed, Qt::white, Qt::black, 7.0,
                  ShadeCase::Darker},
        ShadeCase{"NavyOnBlackHighContrast", kNavy, Qt::black, Qt::white, 7.0, ShadeCase::Lighter}),
    [](const auto& info) { return std::string(info.param.Name); });

// What an area's pixels show: its commonest colour is the background, and
// the text is the colour, among those covering a few pixels, farthest from it
// (smoothed edges lie between the two).
struct Measured {
    QColor Background, Text;
    double Contrast = 1;
};

Measured Measure(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000U];
    Measured measured;
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            most = count;
            measured.Background = QColor(rgb);
        }
    for (const auto& [rgb, count] : counts) {
        const double contrast = ContrastRatio(QColor(rgb), measured.Background);
        if (count >= 3 && contrast > measured.Contrast) {
            measured.Contrast = contrast;
            measured.Text = QColor(rgb);
        }
    }
    return measured;
}

QRect AreaIn(const QWidget& window, const QWidget& widget, const QRect& area) {
    return area.translated(widget.mapTo(&window, QPoint(0, 0)));
}

// Where a game frame's style draws its caption.
QRect CaptionArea(const QGroupBox& frame) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.textAlignment = frame.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                         &frame);
}

struct Seen {
    QString Name;
    Measured Text;
    QColor Designed; // none where the window's standard colour is meant
};

// Every text of the main window with a designed colour: banner, captions, numbers.
std::vector<Seen> Form1Texts(QWidget& form) {
    const QImage image = form.grab().toImage();
    std::vector<Seen> texts;
    const auto* banner = form.findChild<QLabel*>("Label3");
    texts.push_back({"Label3", Measure(image, AreaIn(form, *banner, banner->rect())), kDarkRed});
    for (const char* name : {"Frame1", "Frame2"}) {
        const auto* frame = form.findChild<QGroupBox*>(name);
        texts.push_back({name, Measure(image, AreaIn(form, *frame, CaptionArea(*frame))), kNavy});
        for (const QLabel* box : frame->findChildren<QLabel*>())
            texts.push_back(
                {box->objectName(), Measure(image, AreaIn(form, *box, box->rect())), kNavy});
    }
    return texts;
}

std::vector<Seen> AboutTexts(frmabout& about) {
    const QImage image = about.grab().toImage();
    std::vector<Seen> texts;
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts.push_back(
            {label->objectName(), Measure(image, AreaIn(about, *label, label->rect())), {}});
    return texts;
}

void ExpectReadable(const std::vector<Seen>& texts, const QColor& window, double needed) {
    for (const Seen& text : texts) {
        SCOPED_TRACE(text.Name.toStdString() + " in " + text.Text.Text.name().toStdString());
        EXPECT_EQ(text.Text.Background, window) << "not drawn on the window's background";
        EXPECT_GE(text.Text.Contrast, needed);
    }
}

// The designed colour itself, or for thin text, whose strokes never cover a
// whole pixel, that colour smoothed into the background: every channel the
// same share of the way from the background to the designed colour.
void ExpectDesigned(const std::vector<Seen>& texts) {
    for (const Seen& text : texts) {
        SCOPED_TRACE(text.Name.toStdString() + " in " + text.Text.Text.name().toStdString());
        const QColor& seen = text.Text.Text;
        const QColor& behind = text.Text.Background;
        const int channels[3][3] = {{seen.red(), behind.red(), text.Designed.red()},
                                    {seen.green(), behind.green(), text.Designed.green()},
                                    {seen.blue(), behind.blue(), text.Designed.blue()}};
        double share = 0;
        int widest = 0;
        for (const auto& [shown, background, designed] : channels)
            if (std::abs(designed - background) > widest) {
                widest = std::abs(designed - background);
                share = double(shown - background) / (designed - background);
            }
        EXPECT_GT(share, 0.9) << "too faint to be the designed colour";
        for (const auto& [shown, background, designed] : channels)
            EXPECT_NEAR(shown, background + share * (designed - background), 2);
    }
    // The numbers and the banner, big and bold, show it unsmoothed.
    for (const Seen& text : texts) {
        if (!text.Name.startsWith(QLatin1String("Frame"))) {
            EXPECT_EQ(text.Text.Text, text.Designed) << text.Name.toStdString();
        }
    }
}

const QPalette& LightPalette() {
    // As the application started, before any test set one.
    static const QPalette light = QApplication::palette();
    return light;
}

// Gives the application a palette before the fixture's windows are built,
// and puts the starting one back after.
class PaletteScope {
protected:
    explicit PaletteScope(const QPalette& palette) {
        LightPalette();
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(LightPalette()); }
};

QPalette PaletteOf(const Theme& theme) {
    return theme.Window.isValid() ? ThemePalette(theme) : LightPalette();
}

class ThemedFormTest : public ::testing::WithParamInterface<Theme>,
                       public PaletteScope,
                       public Form1Fixture {
protected:
    ThemedFormTest() : PaletteScope(PaletteOf(GetParam())) {}
};

TEST_P(ThemedFormTest, EveryTextReadsOnItsBackground) {
    const Theme& theme = GetParam();
    const QColor window = PaletteOf(theme).color(QPalette::Window);
    m_form.show();
    Find<QPushButton>("CmdLotto649")->click();
    Find<QPushButton>("CmdSuper7")->click();
    const std::vector<Seen> texts = Form1Texts(m_form);
    ExpectReadable(texts, window, theme.Needed);
    if (!theme.Window.isValid())
        ExpectDesigned(texts);

    frmabout about;
    about.show();
    ExpectReadable(AboutTexts(about), window, theme.Needed);
}

// The colours are worked out as the window is shown, before its first frame:
// no text is drawn first in one colour and then in another.
TEST_P(ThemedFormTest, TheFirstFrameHasTheReadableColours) {
    class FirstPaints final : public QObject {
    public:
        std::map<QObject*, QColor> Colours; // each control's text colour as it first paints
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                Colours.emplace(
                    watched, static_cast<QWidget*>(watched)->palette().color(QPalette::WindowText));
            return false;
        }
    } firstPaints;
    const QList<QWidget*> controls{Find("Label3"), Find("Frame1"), Find("Frame2")};
    for (QWidget* control : controls)
        control->installEventFilter(&firstPaints);
    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    QTRY_COMPARE(firstPaints.Colours.size(), std::size_t(controls.size()));
    QCoreApplication::processEvents();
    for (QWidget* control : controls)
        EXPECT_EQ(firstPaints.Colours.at(control), control->palette().color(QPalette::WindowText))
            << control->objectName().toStdString() << " repainted in another colour";
    // And those are the window's own colours, not the desktop's.
    if (!GetParam().Window.isValid())
        ExpectDesigned(Form1Texts(m_form));
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ThemedFormTest,
    ::testing::Values(Theme{"Light", {}, {}, 4.5},
                      Theme{"AdwaitaDark", QColor(0x32, 0x32, 0x32), QColor(0xee, 0xee, 0xec), 4.5},
                      Theme{"BlackOnWhite", Qt::white, Qt::black, 7.0},
                      Theme{"WhiteOnBlack", Qt::black, Qt::white, 7.0},
                      Theme{"MidGrey", QColor(0x80, 0x80, 0x80), Qt::black, 4.5}),
    [](const auto& info) { return std::string(info.param.Name); });

class PaletteChangeTest : public Form1Fixture {
protected:
    ~PaletteChangeTest() override { QApplication::setPalette(LightPalette()); }
};

TEST_F(PaletteChangeTest, RecoloursTheOpenWindowsAtOnce) {
    const Theme dark{"AdwaitaDark", QColor(0x32, 0x32, 0x32), QColor(0xee, 0xee, 0xec), 4.5};
    LightPalette();
    m_form.show();
    Find<QPushButton>("CmdLotto649")->click();
    frmabout about;
    about.show();

    // Dusk: the desktop goes dark while both windows are open. The windows
    // hear of it on the event loop's next turn.
    QApplication::setPalette(ThemePalette(dark));
    QApplication::processEvents();
    ExpectReadable(Form1Texts(m_form), dark.Window, 4.5);
    ExpectReadable(AboutTexts(about), dark.Window, 4.5);

    // Dawn: the designed colours again.
    QApplication::setPalette(LightPalette());
    QApplication::processEvents();
    ExpectDesigned(Form1Texts(m_form));

    // A palette given to the window alone counts as much as the desktop's.
    m_form.setPalette(ThemePalette(dark));
    ExpectReadable(Form1Texts(m_form), dark.Window, 4.5);
}

} // namespace
