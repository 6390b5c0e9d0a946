#include "core/draw.h"

#include <array>
#include <string>
#include <vector>

namespace quorvane {

int Candidate(int rangeMax, float r) {
    // Single precision on purpose: for a few r the rounded product reaches the
    // next whole number, and that is the rule. volatile keeps the compiler
    // from widening or fusing the product.
    volatile float product = static_cast<float>(rangeMax) * r;
    // r is never negative, so the product is not either, and truncation is its floor.
    return 1 + static_cast<int>(static_cast<float>(product));
}

void DrawNumbers(const GameSpec& game, NumberBoard& board, RandomSource& random) {
    NumberTextBuffer digits;
    for (int i = 0; i < game.BoxCount; ++i) {
        random.ReseedFromClock();
        int candidate = Candidate(game.RangeMax, random.NextFraction());
        // The scan covers every box, so it also rejects numbers of the previous
        // set still shown at i and beyond.
        while (board.ShowsNumber(candidate))
            candidate = Candidate(game.RangeMax, random.NextFraction());
        board.SetBoxText(i, NumberText(candidate, digits));
    }
}

void SortBoard(const GameSpec& game, NumberBoard& board) {
    // Slot j keeps text j where it is; the sort moves the keys, each a value
    // and where its text is, which orders exactly as exchanging the texts would.
    struct Slot {
        std::string text;
        double value;
        int from;
    };
    // The games' boards fit on the stack; anything larger still sorts.
    constexpr int kOnStack = 8;
    static_assert(kLotto649.BoxCount <= kOnStack && kSuper7.BoxCount <= kOnStack);
    const int n = game.BoxCount;
    std::array<Slot, kOnStack> stack;
    std::vector<Slot> heap;
    Slot* const slots =
        n <= kOnStack ? stack.data() : (heap.resize(static_cast<std::size_t>(n)), heap.data());
    // All texts are read before any box is written.
    for (int j = 0; j < n; ++j) {
        slots[j].text = board.GetBoxText(j);
        slots[j].value = BoxValue(slots[j].text);
        slots[j].from = j;
    }

    // Bubble sort with every pass in full; the strict test never exchanges equal values.
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = 0; j <= n - 2 - i; ++j) {
            // Exchanged or not by selection rather than a branch: the order
            // of a fresh set is as good as random, so a branch guesses wrong
            // half the time.
            const double a = slots[j].value;
            const double b = slots[j + 1].value;
            const int fromA = slots[j].from;
            const int fromB = slots[j + 1].from;
            const bool exchange = a > b;
            slots[j].value = exchange ? b : a;
            slots[j + 1].value = exchange ? a : b;
            slots[j].from = exchange ? fromB : fromA;
            slots[j + 1].from = exchange ? fromA : fromB;
        }
    }
    // The texts move as they are, never re-formatted.
    for (int j = 0; j < n; ++j)
        board.SetBoxText(j, slots[slots[j].from].text);
}

} // namespace quorvane
