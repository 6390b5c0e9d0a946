// A million sets per game with the real generator. The generator starts from a
// fixed state and the clock steps as a real one would, so a run repeats; set
// QUORVANE_TEST_SEED to a number for another run, or to "random" for a fresh one.
#include "core/draw.h"
#include "core/generate_command.h"
#include "core/lucky_message.h"
#include "tests/fakes/fixed_clock.h"
#include "tests/fakes/memory_board.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cstdlib>
#include <random>
#include <string>

using namespace quorvane;
using quorvane::testing::MemoryBoard;

namespace {

constexpr int kSets = 1'000'000;

std::uint64_t TestSeed() {
    const char* wanted = std::getenv("QUORVANE_TEST_SEED");
    if (wanted == nullptr || *wanted == '\0')
        return 0x5eed649;
    if (std::string(wanted) == "random")
        return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    return std::strtoull(wanted, nullptr, 0);
}

// The generator for one test, and the seed in every failure's message.
class SeededRandom {
public:
    SeededRandom() : m_seed(TestSeed()), m_trace(__FILE__, __LINE__, Describe(m_seed)) {}
    RandomSource& Random() { return m_random; }

private:
    static std::string Describe(std::uint64_t seed) {
        return "QUORVANE_TEST_SEED=" + std::to_string(seed) + " repeats this run";
    }

    std::uint64_t m_seed;
    ::testing::ScopedTrace m_trace;
    // Whole seconds and their fractions from a quarter to noon, in clock ticks.
    quorvane::testing::SteppingClock m_clock{42300.0f, 1.0f / 64};
    XoshiroRandomSource m_random{m_clock, m_seed};
};

// Remembers the number each command draws first: the draw writes every box,
// then the sort writes every box again, so that is every 2N-th write.
class FirstDrawBoard final : public NumberBoard {
public:
    explicit FirstDrawBoard(int boxCount) : m_board(boxCount) {}
    int BoxCount() const override { return m_board.BoxCount(); }
    std::string GetBoxText(int index) const override { return m_board.GetBoxText(index); }
    void SetBoxText(int index, std::string_view text) override {
        if (m_writes++ % (2 * m_board.BoxCount()) == 0)
            m_firstDrawn = static_cast<int>(BoxValue(text));
        m_board.SetBoxText(index, text);
    }
    int FirstDrawn() const { return m_firstDrawn; }

private:
    MemoryBoard m_board;
    long m_writes = 0;
    int m_firstDrawn = 0;
};

class CountingRecorder final : public WinnersRecorder {
public:
    void AppendWinnersLine(const GameSpec&, const NumberBoard&) override { ++Lines; }
    long Lines = 0;
};

class NullBanner final : public Banner {
public:
    void SetBannerText(std::string_view) override {}
};

// The set as a mask of its numbers, or empty when the board does not hold
// BoxCount ascending NumberTexts from 1 to RangeMax.
std::bitset<64> ValidSet(const GameSpec& game, const NumberBoard& board, bool ascending) {
    std::bitset<64> numbers;
    int previous = 0;
    for (int i = 0; i < game.BoxCount; ++i) {
        const std::string text = board.GetBoxText(i);
        const int n = static_cast<int>(BoxValue(text));
        if (n < 1 || n > game.RangeMax || text != NumberText(n) || numbers[n] ||
            (ascending && n <= previous))
            return {};
        numbers.set(n);
        previous = n;
    }
    return numbers;
}

class Statistics : public ::testing::TestWithParam<const GameSpec*> {};

TEST_P(Statistics, CommandsGiveValidSetsThatNeverStartWithAPreviousNumber) {
    const GameSpec& game = *GetParam();
    SeededRandom seeded;
    RandomSource& random = seeded.Random();
    FirstDrawBoard board(game.BoxCount);
    NullBanner banner;
    CountingRecorder log;

    std::bitset<64> previous;
    for (int set = 0; set < kSets; ++set) {
        GenerateCommand(game, board, banner, log, random);
        const std::bitset<64> numbers = ValidSet(game, board, true);
        ASSERT_TRUE(numbers.any()) << "set " << set;
        ASSERT_FALSE(previous[static_cast<std::size_t>(board.FirstDrawn())]) << "set " << set;
        previous = numbers;
    }
    EXPECT_EQ(log.Lines, kSets);
}

TEST_P(Statistics, EveryNumberComesEquallyOften) {
    // Each set on an emptied board, as at start. Successive commands on one
    // board are not uniform by design: a box avoids the previous set's numbers
    // from its own box on, so the previous high numbers are avoided by more
    // boxes than the low ones and low numbers come up a few percent more often.
    const GameSpec& game = *GetParam();
    SeededRandom seeded;
    RandomSource& random = seeded.Random();
    MemoryBoard board(game.BoxCount);
    std::array<long, 64> counts{};
    for (int set = 0; set < kSets; ++set) {
        for (int i = 0; i < game.BoxCount; ++i)
            board.SetBoxText(i, "");
        DrawNumbers(game, board, random);
        const std::bitset<64> numbers = ValidSet(game, board, false);
        ASSERT_TRUE(numbers.any()) << "set " << set;
        for (int n = 1; n <= game.RangeMax; ++n)
            counts[static_cast<std::size_t>(n)] += numbers[static_cast<std::size_t>(n)];
    }

    // Pearson's statistic, scaled for sets drawn without repeats: each count
    // then has variance N p (1 - p) and the counts are tied by their fixed sum,
    // which makes (n - 1) / (n - k) times it chi-square with n - 1 degrees of freedom.
    const double n = game.RangeMax, k = game.BoxCount;
    const double expected = kSets * k / n;
    double statistic = 0;
    for (int number = 1; number <= game.RangeMax; ++number) {
        const double d = counts[static_cast<std::size_t>(number)] - expected;
        statistic += d * d / expected;
    }
    statistic *= (n - 1) / (n - k);
    // The chi-square critical values at p = 0.001 for 48 and 46 degrees of freedom.
    const double critical = game.RangeMax == 49 ? 84.037 : 81.400;
    EXPECT_LT(statistic, critical);
}

INSTANTIATE_TEST_SUITE_P(Games, Statistics, ::testing::Values(&kLotto649, &kSuper7),
                         [](const auto& info) {
                             return info.param == &kLotto649 ? "Lotto649" : "Super7";
                         });

} // namespace
