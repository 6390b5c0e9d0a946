/*
 * Times one whole draw for Lotto 649 and for Super 7, on a board in memory, so that no window or
 * log adds to it.
 */
#include "core/draw.h"
#include "platform/system_clock.h"
#include "tests/fakes/memory_board.h"

#include <benchmark/benchmark.h>

using namespace quorvane;
using quorvane::testing::MemoryBoard;

namespace {

void BM_DrawNumbers(benchmark::State& state, const GameSpec& game) {
    SystemClock clock;
    XoshiroRandomSource random(clock);
    MemoryBoard board(game.BoxCount);
    for (auto _ : state) {
        DrawNumbers(game, board, random);
        // Keeps the compiler from dropping draws whose numbers nothing reads.
        benchmark::DoNotOptimize(board);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_DrawNumbers, Lotto649, kLotto649);
BENCHMARK_CAPTURE(BM_DrawNumbers, Super7, kSuper7);
