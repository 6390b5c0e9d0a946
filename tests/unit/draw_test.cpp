#include "core/draw.h"
#include "tests/fakes/memory_board.h"
#include "tests/fakes/scripted_random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quorvane;
using quorvane::testing::FractionsFor;
using quorvane::testing::MemoryBoard;
using quorvane::testing::ScriptedRandomSource;

namespace {

const float kLargestBelowOne = std::nextafter(1.0f, 0.0f);

// (13 * 2^24 - 6) / (49 * 2^24) and (24 * 2^24 - 1) / (47 * 2^24), both exact in single precision.
const float kR49 = 4451098 * 0x1p-24f;
const float kR47 = 8567089 * 0x1p-24f;

struct CandidateCase {
    int rangeMax;
    float r;
    int expected;
};

TEST(Candidate, FollowsTheSinglePrecisionRule) {
    const CandidateCase cases[] = {
        {49, 0.0f, 1},
        {47, 0.0f, 1},
        {7, 0.0f, 1},
        {49, kLargestBelowOne, 49},
        {47, kLargestBelowOne, 47},
        {7, kLargestBelowOne, 7},
        // The rounded product reaches the next whole number: 14, not 13; 25, not 24.
        {49, kR49, 14},
        {47, kR47, 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Candidate(c.rangeMax, c.r), c.expected) << c.rangeMax << " x " << c.r;
}

TEST(Candidate, WorkedValuesAreTheOnesThatDifferInDoublePrecision) {
    // Guards the two cases above: they only prove something if these hold.
    EXPECT_EQ(static_cast<double>(kR49), (13 * 0x1p24 - 6) / (49 * 0x1p24));
    EXPECT_EQ(static_cast<double>(kR47), (24 * 0x1p24 - 1) / (47 * 0x1p24));
    EXPECT_EQ(1 + std::floor(49.0 * kR49), 13);
    EXPECT_EQ(1 + std::floor(47.0 * kR47), 24);
}

std::vector<std::string> Texts(std::initializer_list<int> numbers) {
    std::vector<std::string> texts;
    for (const int n : numbers)
        texts.push_back(std::to_string(n));
    return texts;
}

// Records reads and writes in order, as "g0" and "s0".
class SpyBoard final : public NumberBoard {
public:
    explicit SpyBoard(std::vector<std::string> texts) : m_texts(std::move(texts)) {}
    int BoxCount() const override { return static_cast<int>(m_texts.size()); }
    std::string GetBoxText(int index) const override {
        Ops += 'g';
        Ops += std::to_string(index);
        return m_texts.at(static_cast<std::size_t>(index));
    }
    void SetBoxText(int index, std::string_view text) override {
        Ops += 's';
        Ops += std::to_string(index);
        m_texts.at(static_cast<std::size_t>(index)) = text;
    }
    const std::vector<std::string>& Texts() const { return m_texts; }
    mutable std::string Ops;

private:
    std::vector<std::string> m_texts;
};

TEST(DrawNumbers, FirstDrawOnEmptyBoxesTakesOneFractionPerBox) {
    for (const GameSpec* game : {&kLotto649, &kSuper7}) {
        MemoryBoard board(game->BoxCount);
        ScriptedRandomSource random(FractionsFor({45, 30, 22, 17, 9, 2, 40}, game->RangeMax));
        DrawNumbers(*game, board, random);

        const std::vector<std::string> all = Texts({45, 30, 22, 17, 9, 2, 40});
        EXPECT_EQ(board.Texts(),
                  std::vector<std::string>(all.begin(), all.begin() + game->BoxCount));
        EXPECT_EQ(random.Reseeds(), game->BoxCount);
        EXPECT_EQ(random.Calls(), static_cast<std::size_t>(game->BoxCount));
    }
}

TEST(DrawNumbers, RepeatWithinTheDrawIsRedrawnWithoutReseedAndRescannedFromBoxZero) {
    MemoryBoard board(6);
    // Box 3 first draws box 1's 20, then box 0's 10: a scan that went on from
    // where it found the repeat would miss the second.
    ScriptedRandomSource random(FractionsFor({10, 20, 30, 20, 10, 40, 45, 5}, 49));
    DrawNumbers(kLotto649, board, random);

    EXPECT_EQ(board.Texts(), Texts({10, 20, 30, 40, 45, 5}));
    EXPECT_EQ(random.Trace(), "SnSnSnSnnnSnSn");
}

TEST(DrawNumbers, RejectsThePreviousSetStillShownAtTheBoxOrAfterIt) {
    MemoryBoard board{"5", "10", "15", "20", "25", "30"};
    // Box 0 meets 30 (box 5) and its own 5; box 1 its own 10; box 2 the 25 of box 4.
    ScriptedRandomSource random(FractionsFor({30, 5, 8, 10, 9, 25, 11, 12, 13, 14}, 49));
    DrawNumbers(kLotto649, board, random);

    EXPECT_EQ(board.Texts(), Texts({8, 9, 11, 12, 13, 14}));
    EXPECT_EQ(random.Trace(), "SnnnSnnSnnSnSnSn");
}

TEST(DrawNumbers, AcceptsAPreviousNumberNoBoxShowsAnyLonger) {
    MemoryBoard board{"5", "10", "15", "20", "25", "30"};
    // Each previous number comes one box late, after its own box was overwritten.
    ScriptedRandomSource random(FractionsFor({8, 5, 10, 15, 20, 25}, 49));
    DrawNumbers(kLotto649, board, random);

    EXPECT_EQ(board.Texts(), Texts({8, 5, 10, 15, 20, 25}));
    EXPECT_EQ(random.Trace(), "SnSnSnSnSnSn");
}

TEST(DrawNumbers, EveryWriteFollowsAFullPassOverEveryBoxFromBoxZero) {
    SpyBoard board(std::vector<std::string>(6));
    // Box 1 first draws box 0's 10; it is redrawn, and 20 is written only after
    // a whole pass from box 0 found no repeat. How far the rejected scan read
    // before starting over is the board's business, not the draw's.
    ScriptedRandomSource random(FractionsFor({10, 10, 20, 30, 40, 45, 5}, 49));
    DrawNumbers(kLotto649, board, random);

    const std::string scan = "g0g1g2g3g4g5";
    int writes = 0;
    for (std::size_t at = board.Ops.find('s'); at != std::string::npos;
         at = board.Ops.find('s', at + 1), ++writes) {
        ASSERT_GE(at, scan.size());
        EXPECT_EQ(board.Ops.substr(at - scan.size(), scan.size()), scan) << "write " << writes;
    }
    EXPECT_EQ(writes, 6);
    EXPECT_EQ(board.Texts(), Texts({10, 20, 30, 40, 45, 5}));
    EXPECT_EQ(random.Trace(), "SnSnnSnSnSnSn");
}

struct SortCase {
    std::vector<std::string> before;
    std::vector<std::string> after;
};

TEST(SortBoard, OrdersByValueAndMovesTheTextsThemselves) {
    const SortCase cases[] = {
        {Texts({45, 30, 22, 17, 9, 2}), Texts({2, 9, 17, 22, 30, 45})},
        {Texts({2, 9, 17, 22, 30, 45}), Texts({2, 9, 17, 22, 30, 45})},
        // Text order would put "17" before "2" and "9" last.
        {Texts({9, 17, 2, 47, 10, 1, 30}), Texts({1, 2, 9, 10, 17, 30, 47})},
        // "09" stays "09": a sort that re-formatted the numbers would write "9".
        {{"30", "09", "7", "45", "1", "12"}, {"1", "7", "09", "12", "30", "45"}},
        // Equal values keep their order: the comparison is strict.
        {{"9", "5", "05", "3", "2", "1"}, {"1", "2", "3", "5", "05", "9"}},
    };
    for (const auto& c : cases) {
        MemoryBoard board(static_cast<int>(c.before.size()));
        for (std::size_t j = 0; j < c.before.size(); ++j)
            board.SetBoxText(static_cast<int>(j), c.before[j]);
        SortBoard(c.before.size() == 6 ? kLotto649 : kSuper7, board);
        EXPECT_EQ(board.Texts(), c.after);
    }
}

TEST(SortBoard, ReadsEveryBoxBeforeWritingAndWritesEveryBoxInOrder) {
    SpyBoard board(Texts({2, 9, 17, 22, 30, 45, 47}));
    SortBoard(kSuper7, board);
    EXPECT_EQ(board.Ops, "g0g1g2g3g4g5g6s0s1s2s3s4s5s6");
}

} // namespace
