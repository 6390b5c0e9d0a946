#include "core/draw.h"

#include <string>
#include <utility>
#include <vector>

namespace quorvane {

namespace {

// Whether any box, from box 0 to the last, shows the number now.
bool ShowsNumber(const NumberBoard& board, int number) {
    for (int m = 0; m < board.BoxCount(); ++m) {
        if (BoxValue(board.GetBoxText(m)) == number)
            return true;
    }
    return false;
}

} // namespace

int Candidate(int rangeMax, float r) {
    // Single precision on purpose: for a few r the rounded product reaches the
    // next whole number, and that is the rule. volatile keeps the compiler
    // from widening or fusing the product.
    volatile float product = static_cast<float>(rangeMax) * r;
    // r is never negative, so the product is not either, and truncation is its floor.
    return 1 + static_cast<int>(static_cast<float>(product));
}

void DrawNumbers(const GameSpec& game, NumberBoard& board, RandomSource& random) {
    for (int i = 0; i < game.BoxCount; ++i) {
        random.ReseedFromClock();
        int candidate = Candidate(game.RangeMax, random.NextFraction());
        // The scan covers every box, so it also rejects numbers of the previous
        // set still shown at i and beyond.
        while (ShowsNumber(board, candidate))
            candidate = Candidate(game.RangeMax, random.NextFraction());
        board.SetBoxText(i, NumberText(candidate));
    }
}

void SortBoard(const GameSpec& game, NumberBoard& board) {
    // All texts are read before any box is written.
    std::vector<std::string> texts;
    for (int j = 0; j < game.BoxCount; ++j)
        texts.push_back(board.GetBoxText(j));

    // Bubble sort with every pass in full; the strict test never exchanges equal values.
    const int n = game.BoxCount;
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = 0; j <= n - 2 - i; ++j) {
            if (BoxValue(texts[j]) > BoxValue(texts[j + 1]))
                std::swap(texts[j], texts[j + 1]);
        }
    }
    // The texts move as they are, never re-formatted.
    for (int j = 0; j < n; ++j)
        board.SetBoxText(j, texts[j]);
}

} // namespace quorvane
