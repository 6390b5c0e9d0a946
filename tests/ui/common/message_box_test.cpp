// The program's message box, as the user sees it.
#include "tests/support/print_modal_answer.h"
#include "ui/common/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <optional>

using namespace quorvane;

namespace {

// Checks two separate pieces: what a QtMessageBox puts on screen, and where PlaceClearOf puts a
// box relative to its owner. The first runs once per icon; a ModalAnswer set up beforehand reads
// the open box and accepts it, and the expectations run after ShowMessage returns. The second is
// plain geometry over a table of rectangles and opens no window.
struct IconCase {
    MessageIcon Icon;
    QMessageBox::Icon Shown;
};

class QtMessageBoxTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(QtMessageBoxTest, ShowsItsIconOneOkButtonAndNamesAsPlainText) {
    // The icon and format start at values the expectations reject, so an answer that never ran
    // cannot pass.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    ModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
        icon = box.icon();
        title = box.windowTitle();
        text = box.text();
        format = box.textFormat();
        for (QAbstractButton* button : box.buttons())
            buttons << button->text().remove('&');
        // Everything is copied out before this, since accepting ends the modal box and lets
        // ShowMessage return.
        box.accept();
    });
    QtMessageBox messages;
    messages.ShowMessage(nullptr, GetParam().Icon, "Help", "Cannot find <b>lotto.hlp</b>\r");

    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(icon, GetParam().Shown);
    EXPECT_EQ(title, "Help");
    EXPECT_EQ(text, "Cannot find <b>lotto.hlp</b>");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons, QStringList{"OK"});
}

INSTANTIATE_TEST_SUITE_P(Icons, QtMessageBoxTest,
                         ::testing::Values(IconCase{MessageIcon::Warning, QMessageBox::Warning},
                                           IconCase{MessageIcon::Stop, QMessageBox::Critical}),
                         [](const auto& info) {
                             return info.param.Icon == MessageIcon::Stop ? "Stop" : "Warning";
                         });

// Beside the owner where the screen has room, then below, left and above it;
// else as near the part to keep clear as the screen allows; else nowhere.
TEST(PlaceClearOf, TakesTheFirstPlaceOnTheScreenThatCoversNothingToKeepClear) {
    const QRect screen(0, 0, 1000, 800);
    const QSize box(300, 150);
    struct Case {
        const char* Name;
        QRect Owner, KeepClear;
        std::optional<QPoint> Place;
    };
    // The box needs 300 by 150. Right of the first owner it starts at 100 + 450 = 550 and ends at
    // 850, inside 1000. The second owner already reaches 1000, so the box goes below, at 100 + 400
    // = 500. The third also reaches the bottom, leaving 550 - 300 = 250 on the left. In the fourth
    // the owner fills the screen, so the box goes under the kept part, at 40 + 500 = 540.
    const Case cases[] = {
        {"right of the owner", {100, 100, 450, 400}, {108, 140, 433, 281}, QPoint(550, 100)},
        {"below it, at the right edge",
         {550, 100, 450, 400},
         {558, 140, 433, 281},
         QPoint(550, 500)},
        {"left of it, at the bottom right",
         {550, 400, 450, 400},
         {558, 440, 433, 281},
         QPoint(250, 400)},
        {"below the boards, over the owner's bottom",
         {0, 0, 1000, 800},
         {8, 40, 984, 500},
         QPoint(8, 540)},
        {"nowhere", {0, 0, 1000, 800}, {0, 0, 1000, 800}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<QPoint> place = PlaceClearOf(box, c.Owner, c.KeepClear, screen);
        // Must come first: once both sides agree, a place found means *c.Place below holds a
        // value.
        ASSERT_EQ(place.has_value(), c.Place.has_value());
        if (place) {
            EXPECT_EQ(*place, *c.Place) << place->x() << "," << place->y();
            EXPECT_TRUE(screen.contains(QRect(*place, box)));
            EXPECT_FALSE(QRect(*place, box).intersects(c.KeepClear));
        }
    }
}

} // namespace
