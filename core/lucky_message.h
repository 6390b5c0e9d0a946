#pragma once

#include "core/number_board.h"
#include "core/random_source.h"

#include <array>
#include <string_view>

namespace quorvane {

inline constexpr std::string_view kInitialBanner = "Pick some winners!!";

// Positions 1 to 7 are indexes 0 to 6.
inline constexpr std::array<std::string_view, 7> LuckyMessages{
    "Those numbers look lucky.",         "You a good chance with those numbers!!",
    "I have a good feeling about this.", "Start writing your resignation!",
    "I'll order the champagne!",         "Jackpot!!",
    "Start planning that vacation!!",
};

// Re-seeds, picks one of the seven texts and shows it; gives its position 1 to 7.
int PickLuckyMessage(RandomSource& random, Banner& banner);

} // namespace quorvane
