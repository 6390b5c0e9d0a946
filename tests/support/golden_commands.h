#pragma once

#include "core/games.h"
#include "core/generate_command.h"
#include "core/random_source.h"
#include "log/winners_log.h"
#include "tests/fakes/fake_banner.h"
#include "tests/fakes/fixed_clock.h"
#include "tests/fakes/memory_board.h"
#include "tests/support/temp_folder.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

// 64-bit FNV-1a: enough to tell one long run of commands from another.
class Fnv1a {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            m_hash ^= static_cast<unsigned char>(c);
            m_hash *= 0x100000001b3ULL;
        }
    }
    std::uint64_t Hash() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

// Commands per game in the golden run.
inline constexpr int kGoldenCommandsPerGame = 3000;

// The digest of the golden run below, recorded once. Every board must give
// it: a change that alters one read or write of a box, one re-seed or one
// rounding shows up here as a different set, banner or log byte.
inline constexpr std::uint64_t kGoldenDigest = 0x4b31896b164f3e5bULL;

// Runs the games' Generate commands in a fixed interleaving (runs of one and
// two of a game) from a fixed seed and a clock that moves on with every read.
// Gives what is shown after each command (readShown: both boards and the
// banner), then the whole winners log.
template <typename ReadShown>
std::vector<std::string> GoldenRun(NumberBoard& lotto649, NumberBoard& super7, Banner& banner,
                                   ReadShown readShown) {
    TempFolder folder;
    WinnersLog log(folder.Path(), {});
    SteppingClock clock(30000.25f, 0.015625f);
    XoshiroRandomSource random(clock, 0x601d3eedULL);
    std::vector<std::string> shown;
    for (unsigned k = 0; k < 2 * kGoldenCommandsPerGame; ++k) {
        // Thue-Morse order: as many commands of each game, in runs of one or two.
        if (std::popcount(k) % 2 == 0)
            GenerateCommand(kLotto649, lotto649, banner, log, random);
        else
            GenerateCommand(kSuper7, super7, banner, log, random);
        shown.push_back(readShown());
    }
    shown.push_back(ReadBytes(log.Path()));
    return shown;
}

inline std::uint64_t Digest(const std::vector<std::string>& run) {
    Fnv1a digest;
    for (const std::string& step : run)
        digest.Add(step);
    return digest.Hash();
}

// The golden run on boards in memory: each box's text and a bar, then the
// banner and a line end.
inline std::vector<std::string> MemoryGoldenRun() {
    MemoryBoard lotto649(kLotto649.BoxCount);
    MemoryBoard super7(kSuper7.BoxCount);
    FakeBanner banner;
    return GoldenRun(lotto649, super7, banner, [&] {
        std::string all;
        for (const MemoryBoard* board : {&lotto649, &super7})
            for (const std::string& text : board->Texts())
                all += text + '|';
        return all + banner.Text + '\n';
    });
}

} // namespace quorvane::testing
