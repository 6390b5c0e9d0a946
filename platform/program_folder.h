#pragma once

#include <filesystem>

namespace quorvane {

// The folder that holds the running executable, never the working folder;
// empty when it cannot be found out.
std::filesystem::path ProgramFolder();

// The per-user folder for data: $XDG_DATA_HOME/quorvane, by default
// ~/.local/share/quorvane. Empty when no absolute folder can be found.
std::filesystem::path UserDataFolder();

} // namespace quorvane
