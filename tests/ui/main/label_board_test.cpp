#include "tests/fakes/memory_board.h"
#include "ui/main/label_board.h"

#include "tests/support/form1_fixture.h"
#include "tests/support/golden_commands.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::testing::MemoryBoard;

TEST(LabelBoard, ReadsAndWritesTheLabelsTexts) {
    QLabel a, b;
    LabelBoard board({&a, &b});
    EXPECT_EQ(board.BoxCount(), 2);
    EXPECT_EQ(board.GetBoxText(1), "");
    board.SetBoxText(1, "49");
    EXPECT_EQ(b.text(), QString("49"));
    EXPECT_EQ(board.GetBoxText(1), "49");
    // Never a box's text, but it reads back as the label shows it, in UTF-8.
    board.SetBoxText(0, "\u00e9\u20ac7");
    EXPECT_EQ(a.text(), QString::fromUtf8("\u00e9\u20ac7"));
    EXPECT_EQ(board.GetBoxText(0), "\u00e9\u20ac7");
}

// The golden run of the Generate commands on the window's own labels shows
// and logs, command by command, what it does on boards in memory, and both
// give the recorded digest.
class LabelBoardGolden : public quorvane::testing::Form1Fixture {};

TEST_F(LabelBoardGolden, ThousandsOfCommandsShowAndLogWhatTheMemoryBoardsDo) {
    const auto boxes = [&](const GameSpec& game) {
        QList<QLabel*> labels;
        for (int i = 0; i < game.BoxCount; ++i)
            labels << Find<QLabel>(Form1::BoxName(game.Board, i));
        return labels;
    };
    const QList<QLabel*> lotto649Boxes = boxes(kLotto649);
    const QList<QLabel*> super7Boxes = boxes(kSuper7);
    QLabel* label3 = Find<QLabel>(QStringLiteral("Label3"));
    LabelBoard lotto649(lotto649Boxes);
    LabelBoard super7(super7Boxes);
    LabelBanner banner(label3);
    const std::vector<std::string> onLabels =
        quorvane::testing::GoldenRun(lotto649, super7, banner, [&] {
            std::string all;
            for (const QList<QLabel*>* labels : {&lotto649Boxes, &super7Boxes})
                for (const QLabel* box : *labels)
                    all += box->text().toStdString() + '|';
            return all + label3->text().toStdString() + '\n';
        });
    const std::vector<std::string> inMemory = quorvane::testing::MemoryGoldenRun();

    ASSERT_EQ(onLabels.size(), inMemory.size());
    for (std::size_t k = 0; k < onLabels.size(); ++k)
        ASSERT_EQ(onLabels[k], inMemory[k]) << "after command " << k;
    EXPECT_EQ(quorvane::testing::Digest(onLabels), quorvane::testing::kGoldenDigest);
}
