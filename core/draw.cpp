#include "draw.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

int Candidate(int rangeMax, float r) {
    // Single precision on purpose: for a few r the rounded product reaches the
    // next whole number, and that is the rule. volatile keeps the compiler
    // from widening or fusing the product.
    volatile float product = static_cast<float>(rangeMax) * r;
    return 1 + static_cast<int>(std::floor(static_cast<float>(product)));
}

void DrawNumbers(const GameSpec& game, NumberBoard& board, RandomSource& random) {
    for (int i = 0; i < game.BoxCount; ++i) {
        random.ReseedFromClock();
        int candidate = Candidate(game.RangeMax, random.NextFraction());
        // The scan covers every box, so it also rejects numbers of the previous
        // set still shown at i and beyond.
        while (board.ShowsNumber(candidate))
            candidate = Candidate(game.RangeMax, random.NextFraction());
        board.SetBoxText(i, NumberText(candidate));
    }
}

void SortBoard(const GameSpec& game, NumberBoard& board) {
    // Each text travels with its value, read once; the texts themselves are
    // exchanged, never re-formatted.
    const int n = game.BoxCount;
    std::vector<std::pair<double, std::string>> t(static_cast<std::size_t>(n));
    // All texts are read before any box is written.
    for (int j = 0; j < n; ++j) {
        t[j].second = board.GetBoxText(j);
        t[j].first = BoxValue(t[j].second);
    }

    // Bubble sort with every pass in full; the strict test never exchanges equal values.
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = 0; j <= n - 2 - i; ++j) {
            if (t[j].first > t[j + 1].first)
                std::swap(t[j], t[j + 1]);
        }
    }
    for (int j = 0; j < n; ++j)
        board.SetBoxText(j, t[j].second);
}

} // namespace quorvane
