#pragma once

#include "core/games.h"
#include "core/number_board.h"
#include "core/random_source.h"

namespace quorvane {

// 1 + floor(rangeMax * r), the product rounded to single precision first.
int Candidate(int rangeMax, float r);

// Fills the board with a fresh set of different numbers, box 0 first,
// rejecting any candidate that any box still shows.
void DrawNumbers(const GameSpec& game, NumberBoard& board, RandomSource& random);

// Rearranges the board's texts into ascending numeric order.
void SortBoard(const GameSpec& game, NumberBoard& board);

} // namespace quorvane
