#pragma once

#include <string_view>

namespace quorvane {

// One fixed record per game. The window's controls are named here so that
// the window, its tests and the log all agree on them.
struct GameSpec {
    int BoxCount;
    int RangeMax;
    std::string_view Name;           // the game's name, also its frame's caption
    std::string_view Board;          // object name of the row of number boxes
    std::string_view GenerateButton; // object name of the Generate button
    std::string_view ButtonCaption;
    std::string_view GameFrame; // object name of the frame around the board
    std::string_view LogHeader; // begins the game's line in the winners log
};

inline constexpr GameSpec kLotto649{
    .BoxCount = 6,
    .RangeMax = 49,
    .Name = "Lotto 649",
    .Board = "Label2",
    .GenerateButton = "CmdLotto649",
    .ButtonCaption = "Generate Lotto 649 Numbers",
    .GameFrame = "Frame1",
    .LogHeader = "          LOTTO 649 WINNERS:  ",
};

inline constexpr GameSpec kSuper7{
    .BoxCount = 7,
    .RangeMax = 47,
    .Name = "Super 7",
    .Board = "Label4",
    .GenerateButton = "CmdSuper7",
    .ButtonCaption = "Generate Super 7 Numbers",
    .GameFrame = "Frame2",
    .LogHeader = "          SUPER 7 WINNERS:  ",
};

// The draw only terminates because a board never fills the whole range.
static_assert(kLotto649.BoxCount < kLotto649.RangeMax);
static_assert(kSuper7.BoxCount < kSuper7.RangeMax);

} // namespace quorvane
