#pragma once

#include "core/games.h"
#include "core/number_board.h"
#include "core/random_source.h"

namespace quorvane {

// What records each generated set; the winners log implements it.
class WinnersRecorder {
public:
    virtual ~WinnersRecorder() = default;
    // Reads the board as it stands and records the game's line. Must not throw.
    virtual void AppendWinnersLine(const GameSpec& game, const NumberBoard& board) = 0;
};

// The whole of a Generate button: draw, sort, record, lucky message.
void GenerateCommand(const GameSpec& game, NumberBoard& board, Banner& banner, WinnersRecorder& log,
                     RandomSource& random);

} // namespace quorvane
