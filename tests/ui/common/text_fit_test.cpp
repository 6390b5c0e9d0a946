#include "tests/support/form1_fixture.h"
#include "ui/common/text_fit.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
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
    const QStringList texts{"7", "Generate Lotto 649 Numbers", "Quit"};
    const int designedWidth = QFontMetrics(Sans(12)).horizontalAdvance(texts[1]);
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
    const QSize room(1000, QFontMetrics(Sans(18)).height() - 4);
    EXPECT_LE(QFontMetrics(FitFont(Sans(18), {"49"}, room)).height(), room.height());
}

// The numbers 1 to 49 fit as each one measured alone would have them fit, in
// faces whose digits share one advance and in a room only some of them fit at
// the designed size; a text other than a number among them is measured too.
TEST(FitFont, FitsNumbersAsMeasuringEachWould) {
    QStringList numbers;
    for (int n = 1; n <= 49; ++n)
        numbers << QString::number(n);
    const auto largestFitting = [](QFont font, const QStringList& texts, int width) {
        const auto fits = [&] {
            const QFontMetrics metrics(font);
            return std::all_of(texts.begin(), texts.end(), [&](const QString& text) {
                return metrics.horizontalAdvance(text) <= width;
            });
        };
        while (!fits() && font.pointSizeF() - 0.5 >= SmallestReadablePoints())
            font.setPointSizeF(font.pointSizeF() - 0.5);
        return font.pointSizeF();
    };
    for (const char* face : {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"}) {
        SCOPED_TRACE(face);
        QFont designed(face);
        designed.setPointSizeF(18);
        designed.setBold(true);
        const int widest = QFontMetrics(designed).horizontalAdvance(QStringLiteral("48"));
        for (const QStringList& texts : {numbers, numbers + QStringList{"W8"}}) {
            const QSize room(widest * 4 / 5, 1000);
            EXPECT_EQ(FitFont(designed, texts, room).pointSizeF(),
                      largestFitting(designed, texts, room.width()));
        }
    }
}

// Asked for by the first face the machine has of the designed one and its
// stand-ins, the rest after it; resolved to that face.
TEST(SansSerif, AsksForTheFirstFaceTheMachineHas) {
    const QFont font = SansSerif(8);
    const QStringList faces = QStringList{"MS Sans Serif"} + QFont::substitutes("MS Sans Serif");
    ASSERT_GT(faces.size(), 1) << "no stand-ins registered";
    const auto installed = std::find_if(faces.begin(), faces.end(), [](const QString& face) {
        return !QFontDatabase::styles(face).isEmpty();
    });
    ASSERT_NE(installed, faces.end()) << "none of the faces is installed";
    // That face alone: further families would be sorted for fallbacks at once.
    EXPECT_EQ(font.families(), QStringList{*installed});
    EXPECT_EQ(QFontInfo(font).family().compare(*installed, Qt::CaseInsensitive), 0)
        << QFontInfo(font).family().toStdString();
    EXPECT_EQ(font.pointSizeF(), 8.0);
}

// Never below the desktop's small size, 8 points at the least; and a designed
// size already below it is left as it is, not made larger.
TEST(FitFont, StopsAtTheSmallestReadableSizeWhereNothingCouldFit) {
    EXPECT_GE(SmallestReadablePoints(), 8.0);
    EXPECT_EQ(FitFont(Sans(12), {"Generate Lotto 649 Numbers"}, QSize(5, 5)).pointSizeF(),
              SmallestReadablePoints());
    EXPECT_EQ(FitFont(Sans(7), {"Generate Lotto 649 Numbers"}, QSize(5, 5)).pointSizeF(), 7.0);
}

// The text with its blanks, line breaks and break hints taken out.
QString Letters(QString text) {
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
        double designed = 8; // points
    };
    const QString town = QStringLiteral("Saint-Jean-sur-Richelieu");
    const QSize roomAtNine(QFontMetrics(SansSerif(9)).horizontalAdvance(town) + 1, 17);
    const Case cases[] = {
        {"short street", "1 Main Street", {81, 17}, false, Outcome::Unchanged},
        {"town that fits a size smaller", town, roomAtNine, false, Outcome::Shrunk, 10},
        {"30-character street", "1234 Boulevard des Rossignols O", {81, 17}, false, Outcome::Cut},
        {"long town and province", town + ", Québec", {97, 17}, false, Outcome::Cut},
        {"long street, designed larger",
         "1234, rue Sainte-Catherine Est, app. 56",
         {148, 17},
         false,
         Outcome::Cut,
         10},
        {"short address, wrapped",
         QString("Email:  author@") + QChar(0x200B) + "example.com",
         {121, 33},
         true,
         Outcome::Unchanged},
        {"long address, wrapped",
         QString("Email:  jean-philippe.lamontagne-tremblay@") + QChar(0x200B) +
             "videotron.example.ca",
         {89, 33},
         true,
         Outcome::Cut},
    };
    const double smallest = SmallestReadablePoints();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel label(c.text);
        label.setFont(SansSerif(c.designed));
        label.setWordWrap(c.wrap);
        label.setGeometry(QRect(QPoint(0, 0), c.room));

        FitLabel(label);

        const double points = label.font().pointSizeF();
        const QString shown = label.text();
        switch (c.outcome) {
        case Outcome::Unchanged:
            EXPECT_EQ(points, c.designed);
            break;
        case Outcome::Shrunk:
            EXPECT_LT(points, c.designed);
            EXPECT_GE(points, smallest);
            break;
        case Outcome::Cut:
            EXPECT_EQ(points, std::min(c.designed, smallest))
                << "cut only where the smallest size is not enough";
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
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
        EXPECT_LE(needed.width(), c.room.width()) << shown.toStdString();
        EXPECT_LE(needed.height(), c.room.height()) << shown.toStdString();
    }
}

// A cut text copies whole: a selection that reaches the ellipsis gives the
// rest of the text in its place, by Ctrl+C as by the selection's own copy.
TEST(FitLabel, ACutTextIsCopiedWhole) {
    const QString street = QString::fromUtf8("1234, rue Sainte-Catherine Est, app. 56");
    QLabel label(street);
    label.setFont(SansSerif(8));
    label.setGeometry(0, 0, 81, 17);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FitLabel(label);
    ASSERT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    label.show();
    label.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&label));
    label.setFocus();
    QClipboard* const clipboard = QGuiApplication::clipboard();

    const int shown = static_cast<int>(label.text().size());
    struct Case {
        int start, length;
        QString copied;
    };
    for (const Case& c :
         {Case{0, shown, street}, Case{6, shown - 6, street.mid(6)}, Case{0, 4, QString("1234")}}) {
        SCOPED_TRACE(c.start);
        clipboard->clear();
        label.setSelection(c.start, c.length);
        QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), c.copied);
    }
    // What the label's own copy writes, as its context menu's Copy does.
    label.setSelection(0, shown);
    clipboard->setText(label.selectedText());
    EXPECT_EQ(clipboard->text(), street);
}

// The drop-downs are windows of their own and inherit nothing from the bar.
class MenuFont : public quorvane::testing::Form1Fixture {};

TEST_F(MenuFont, BarAndItsDropDownsShowOneFace) {
    QMenuBar* bar = m_form.menuBar();
    const QString face = QFontInfo(bar->font()).family();
    for (const char* name : {"file", "help"}) {
        QMenu* menu = Find<QMenu>(name);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(QFontInfo(menu->font()).family().toStdString(), face.toStdString()) << name;
        EXPECT_EQ(menu->font().pointSizeF(), bar->font().pointSizeF()) << name;
    }
}

} // namespace
