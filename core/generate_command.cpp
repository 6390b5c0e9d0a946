/*
 * Runs one Generate press in a fixed order: the recorder reads the board as it stands, so sorting
 * must come first.
 */
#include "core/generate_command.h"

#include "core/draw.h"
#include "core/lucky_message.h"

namespace quorvane {

void GenerateCommand(const GameSpec& game, NumberBoard& board, Banner& banner, WinnersRecorder& log,
                     RandomSource& random) {
    DrawNumbers(game, board, random);
    SortBoard(game, board);
    log.AppendWinnersLine(game, board);
    PickLuckyMessage(random, banner);
}

} // namespace quorvane
