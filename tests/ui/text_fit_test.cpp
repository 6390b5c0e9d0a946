/*
 * These tests shrink fonts and labels into given pixel rooms and measure the outcome again with
 * QFontMetrics, so the checks rest on the fonts as they render on the machine at hand. FitFont is
 * tried with width and height as the limit in turn, then with a room too small for anything.
 * FitLabel runs through a table whose outcome column selects the checks, while the measurement at
 * the end applies to every row. The last test opens the real form through its fixture and compares
 * the fonts of the menu bar and its drop-downs.
 */
#include "tests/support/form1_fixture.h"
#include "ui/common/text_fit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using namespace quorvane;

namespace {

QFont Sans(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

TEST(FitFont, KeepsTheSizeWhereEveryTextFits) {
    const QFont fitted = FitFont(Sans(12), {"Quit", "Jackpot!!"}, QSize(1000, 100));
    EXPECT_EQ(fitted.pointSizeF(), 12.0);
}

TEST(FitFont, ShrinksInHalfPointsUntilTheWidestTextFits) {
    // The widest text stands in the middle, so a fit that measured only the first or the last text
    // would stay at 12 points and fail.
    const QStringList texts{"7", "Generate Lotto 649 Numbers", "Quit"};
    const int designedWidth = QFontMetrics(Sans(12)).horizontalAdvance(texts[1]);
    // Three quarters of the width needed at 12 points, with height to spare, so that width alone
    // forces the smaller size.
    const QSize room(designedWidth * 3 / 4, 100);

    const QFont fitted = FitFont(Sans(12), texts, room);
    EXPECT_LT(fitted.pointSizeF(), 12.0);
    EXPECT_EQ(std::fmod(fitted.pointSizeF(), 0.5), 0.0);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(texts[1]), room.width());
    // The largest that fits: half a point more would not have.
    QFont larger = fitted;
    larger.setPointSizeF(fitted.pointSizeF() + 0.5);
    EXPECT_GT(QFontMetrics(larger).horizontalAdvance(texts[1]), room.width());
}

TEST(FitFont, ShrinksForHeightToo) {
    // Four pixels less than a line needs at 18 points, and far more width than "49" takes: only
    // the height can force the shrinking.
    const QSize room(1000, QFontMetrics(Sans(18)).height() - 4);
    EXPECT_LE(QFontMetrics(FitFont(Sans(18), {"49"}, room)).height(), room.height());
}

TEST(FitFont, StopsAtSixPointsWhereNothingCouldFit) {
    EXPECT_EQ(FitFont(Sans(8), {"Generate Lotto 649 Numbers"}, QSize(5, 5)).pointSizeF(), 6.0);
}

// The text with its blanks, line breaks and break hints taken out.
QString Letters(QString text) {
    // The zero-width space is no blank to \s, so it has to go separately.
    text.remove(QChar(0x200B));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

TEST(FitLabel, ShrinksWhatFitsSmallerAndCutsWhatDoesNotWithTheWholeTextAtHand) {
    enum class Outcome { Unchanged, Shrunk, Cut };
    struct Case {
        const char* name;
        QString text;
        QSize room; // in pixels, as the About window's labels
        bool wrap;
        Outcome outcome;
    };
    const QString town = QStringLiteral("Saint-Jean-sur-Richelieu");
    // One pixel more than the town needs at 7 points, so a label that starts at 8 has a smaller
    // size to settle on before the floor of 6.
    const QSize roomAtSeven(QFontMetrics(SansSerif(7)).horizontalAdvance(town) + 1, 17);
    const Case cases[] = {
        {"short street", "1 Main Street", {81, 17}, false, Outcome::Unchanged},
        {"town that fits a size smaller", town, roomAtSeven, false, Outcome::Shrunk},
        {"30-character street", "1234 Boulevard des Rossignols O", {81, 17}, false, Outcome::Cut},
        {"long town and province", town + ", Québec", {97, 17}, false, Outcome::Cut},
        {"short address, wrapped",
         QString("Email:  author@") + QChar(0x200B) + "example.com",
         {89, 33},
         true,
         Outcome::Unchanged},
        {"long address, wrapped",
         QString("Email:  jean-philippe.lamontagne-tremblay@") + QChar(0x200B) +
             "videotron.example.ca",
         {89, 33},
         true,
         Outcome::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel label(c.text);
        label.setFont(SansSerif(8));
        label.setWordWrap(c.wrap);
        // No layout ever sizes this label, so it must have its room before FitLabel measures it.
        label.setGeometry(QRect(QPoint(0, 0), c.room));

        FitLabel(label);

        const double points = label.font().pointSizeF();
        const QString shown = label.text();
        switch (c.outcome) {
        case Outcome::Unchanged:
            EXPECT_EQ(points, 8.0);
            break;
        case Outcome::Shrunk:
            EXPECT_LT(points, 8.0);
            EXPECT_GE(points, 6.0);
            break;
        case Outcome::Cut:
            EXPECT_EQ(points, 6.0) << "cut only where the smallest size is not enough";
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // Without its ellipsis, the shown text must be the start of the whole one. Blanks are
            // left out of the comparison because a cut may change them at its end or at a line
            // break.
            EXPECT_TRUE(Letters(c.text).startsWith(Letters(shown).chopped(1)))
                << shown.toStdString();
            EXPECT_EQ(label.toolTip(), c.text);
            EXPECT_EQ(label.accessibleName(), c.text);
            break;
        }
        if (c.outcome != Outcome::Cut) {
            EXPECT_EQ(shown, c.text);
            EXPECT_TRUE(label.toolTip().isEmpty());
            EXPECT_TRUE(label.accessibleName().isEmpty());
        }
        // What is shown fits the room.
        const QRect needed =
            QFontMetrics(label.font())
                .boundingRect(QRect(0, 0, c.room.width(), INT_MAX),
                              Qt::AlignLeft | (c.wrap ? Qt::TextWordWrap : 0), shown);
        // The measuring rectangle has the room's width, where wrapped text breaks, but practically
        // no limit in height, so surplus lines show up as height.
        EXPECT_LE(needed.width(), c.room.width()) << shown.toStdString();
        EXPECT_LE(needed.height(), c.room.height()) << shown.toStdString();
    }
}

// The drop-downs are windows of their own and inherit nothing from the bar.
class MenuFont : public quorvane::testing::Form1Fixture {};

TEST_F(MenuFont, BarAndItsDropDownsShowOneFace) {
    QMenuBar* bar = m_form.menuBar();
    // QFontInfo tells the family really used, which may differ from the one a QFont asks for.
    const QString face = QFontInfo(bar->font()).family();
    for (const char* name : {"file", "help"}) {
        QMenu* menu = Find<QMenu>(name);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(QFontInfo(menu->font()).family().toStdString(), face.toStdString()) << name;
        EXPECT_EQ(menu->font().pointSizeF(), bar->font().pointSizeF()) << name;
    }
}

} // namespace
