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
    const int n = game.BoxCount;
    // All texts are read before any box is written.
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        texts.push_back(board.GetBoxText(j));

    // The sort moves each text's value and position rather than the text
    // itself, which orders them exactly as exchanging the texts would.
    struct Key {
        double value;
        int text;
    };
    std::vector<Key> keys;
    keys.reserve(texts.size());
    for (int j = 0; j < n; ++j)
        keys.push_back({BoxValue(texts[j]), j});

    // Bubble sort with every pass in full; the strict test never exchanges equal values.
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = 0; j <= n - 2 - i; ++j) {
            if (keys[j].value > keys[j + 1].value)
                std::swap(keys[j], keys[j + 1]);
        }
    }
    // The texts move as they are, never re-formatted.
    for (int j = 0; j < n; ++j)
        board.SetBoxText(j, texts[keys[j].text]);
}

} // namespace quorvane
