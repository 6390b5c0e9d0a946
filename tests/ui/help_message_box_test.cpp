// The help engine's own message box, as the user sees it.
#include "tests/support/print_modal_answer.h"
#include "ui/help/help_engine.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace quorvane;

namespace {

TEST(ModalHelpMessageBox, WarnsWithOneOkButtonAndShowsNamesAsPlainText) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    // Has to exist before the message is shown, because it answers the box while that is up. What
    // the box shows is copied into locals, as the checks run after it has closed.
    ModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
        icon = box.icon();
        title = box.windowTitle();
        text = box.text();
        format = box.textFormat();
        // The ampersand marks a button's shortcut key and may differ by platform, so it is removed
        // before comparing.
        for (QAbstractButton* button : box.buttons())
            buttons << button->text().remove('&');
        box.accept();
    });
    ModalHelpMessageBox messages;
    messages.ShowHelpMessage(nullptr, "Cannot find <b>lotto.hlp</b>");

    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(title, "Help");
    EXPECT_EQ(text, "Cannot find <b>lotto.hlp</b>");
    // With Qt::AutoText the <b> could be taken for markup and disappear from the name.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons, QStringList{"OK"});
}

} // namespace
