#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::fuzz {

// One input for the winners entry. Its first byte picks the game: even (such as
// 'L') Lotto 649, odd (such as 'S') Super 7. The rest is the board's box texts,
// separated by '|', so that a board of any size and any texts can be written:
// "L3|12|19|27|38|45".
//
// Checks the entry that WinnersEntry makes of it and what AppendWinnersLine adds
// to a log kept in logFolder, which must exist and be writable. Gives what
// broke; empty when every invariant holds.
std::string CheckWinnersEntry(std::string_view input, const std::filesystem::path& logFolder);

} // namespace quorvane::fuzz
