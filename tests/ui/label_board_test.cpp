/*
 * Checks that a LabelBoard passes texts, by index from 0, to and from the QLabels it was given.
 */
#include "ui/main/label_board.h"

#include <gtest/gtest.h>

using namespace quorvane;

TEST(LabelBoard, ReadsAndWritesTheLabelsTexts) {
    QLabel a, b;
    LabelBoard board({&a, &b});
    EXPECT_EQ(board.BoxCount(), 2);
    EXPECT_EQ(board.GetBoxText(1), "");
    board.SetBoxText(1, "49");
    EXPECT_EQ(b.text(), QString("49"));
    EXPECT_EQ(board.GetBoxText(1), "49");
}
