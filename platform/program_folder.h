#pragma once

#include <filesystem>

namespace quorvane {

// The folder that holds the running executable (never the working folder).
std::filesystem::path ProgramFolder();

// The per-user folder for data: $XDG_DATA_HOME/quorvane, by default
// ~/.local/share/quorvane. Empty when neither variable gives an absolute path.
std::filesystem::path UserDataFolder();

} // namespace quorvane
