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

namespace {

bool BoardShows(const NumberBoard& board, int count, int candidate) {
    for (int m = 0; m < count; ++m) {
        if (static_cast<double>(candidate) == BoxValue(board.GetBoxText(m)))
            return true;
    }
    return false;
}

} // namespace

void DrawNumbers(const GameSpec& game, NumberBoard& board, RandomSource& random) {
    for (int i = 0; i < game.BoxCount; ++i) {
        random.ReseedFromClock();
        int candidate = Candidate(game.RangeMax, random.NextFraction());
        // The scan covers every box, so it also rejects numbers of the previous
        // set still shown at i and beyond.
        while (BoardShows(board, game.BoxCount, candidate))
            candidate = Candidate(game.RangeMax, random.NextFraction());
        board.SetBoxText(i, NumberText(candidate));
    }
}

void SortBoard(const GameSpec& game, NumberBoard& board) {
    // All texts are read before any box is written. Each value is read once
    // and kept with its text, which compares exactly as reading it anew would.
    struct Box {
        std::string text;
        double value;
    };
    const int n = game.BoxCount;
    std::vector<Box> boxes;
    boxes.reserve(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        std::string text = board.GetBoxText(j);
        const double value = BoxValue(text);
        boxes.push_back({std::move(text), value});
    }

    // Bubble sort with every pass in full; the strict test never exchanges equal values.
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = 0; j <= n - 2 - i; ++j) {
            if (boxes[j].value > boxes[j + 1].value)
                std::swap(boxes[j], boxes[j + 1]);
        }
    }
    // The texts move as they are, never re-formatted.
    for (int j = 0; j < n; ++j)
        board.SetBoxText(j, boxes[j].text);
}

} // namespace quorvane
