// The program's message box, as the user sees it.
#include "tests/support/print_modal_answer.h"
#include "ui/common/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace quorvane;

namespace {

// Each case shows one message box, copies what it displays while it is up, closes it, then
// compares the copies with the icon expected for that MessageIcon.
struct IconCase {
    MessageIcon Icon;
    QMessageBox::Icon Shown;
};

class QtMessageBoxTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(QtMessageBoxTest, ShowsItsIconOneOkButtonAndNamesAsPlainText) {
    // Starts as an icon that no case expects, so an answer that never ran cannot pass.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    ModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
        icon = box.icon();
        title = box.windowTitle();
        text = box.text();
        format = box.textFormat();
        // Qt marks a shortcut letter with &, so a button reading "&OK" counts as "OK".
        for (QAbstractButton* button : box.buttons())
            buttons << button->text().remove('&');
        box.accept();
    });
    QtMessageBox messages;
    // The tags must come through as typed, but the trailing carriage return must be gone.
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
                             // Test names must be unique within a suite, so a third icon would
                             // need its own name here.
                             return info.param.Icon == MessageIcon::Stop ? "Stop" : "Warning";
                         });

} // namespace
