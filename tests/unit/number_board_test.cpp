/*
 * These tests pin down how a box's text turns into a number and back, and that the fake board used
 * by other tests starts out empty.
 */
#include "core/games.h"
#include "core/number_board.h"
#include "tests/fakes/memory_board.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::testing::MemoryBoard;

namespace {

TEST(BoxValue, ReadsTheTextsABoxCanHold) {
    // The values are doubles, which hold the fraction of 2.5 and the thirteen digits of the last
    // case exactly.
    const std::pair<const char*, double> cases[] = {
        {"", 0},
        {"1", 1},
        {"7", 7},
        {"09", 9},
        {"47", 47},
        {"49", 49},
        // Never in a box, but must not throw or crash: the number at the start, else 0.
        {"12abc", 12},
        {"x", 0},
        {"2.5", 2.5},
        {"1234567890123", 1234567890123.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(BoxValue(text), value) << '"' << text << '"';
}

TEST(NumberText, WritesPlainDigits) {
    EXPECT_EQ(NumberText(1), "1");
    EXPECT_EQ(NumberText(7), "7");
    EXPECT_EQ(NumberText(49), "49");
    // The round trip covers each number the larger game can draw.
    for (int n = 1; n <= 49; ++n)
        EXPECT_EQ(BoxValue(NumberText(n)), n);
}

TEST(MemoryBoard, StartsWithEveryBoxEmpty) {
    for (const GameSpec* game : {&kLotto649, &kSuper7}) {
        MemoryBoard board(game->BoxCount);
        ASSERT_EQ(board.BoxCount(), game->BoxCount);
        for (int i = 0; i < game->BoxCount; ++i) {
            EXPECT_EQ(board.GetBoxText(i), "");
            // Numbers drawn start at 1, so an empty box, read as 0, can never count as a repeat.
            EXPECT_EQ(BoxValue(board.GetBoxText(i)), 0);
        }
    }
}

} // namespace
