#pragma once

#include <filesystem>
#include <sys/types.h>
#include <vector>

namespace quorvane {

// The folder that holds the running executable, never the working folder;
// empty when it cannot be found out.
std::filesystem::path ProgramFolder();

// The per-user folder for data: $XDG_DATA_HOME/quorvane, by default
// ~/.local/share/quorvane. Empty when no absolute folder can be found.
std::filesystem::path UserDataFolder();
// The per-user folder for state: $XDG_STATE_HOME/quorvane, by default
// ~/.local/state/quorvane. Empty when no absolute folder can be found.
std::filesystem::path UserStateFolder();

// Whether a program run from folder is an installed copy, which keeps
// nothing beside itself: folder is one of systemFolders, or is not the
// user's own. Root owns the system's folders, so only the list tells them
// from a build tree of root's.
bool IsInstalledCopyFolder(const std::filesystem::path& folder, uid_t folderOwner, uid_t user,
                           const std::vector<std::filesystem::path>& systemFolders);

// The folders programs are installed in: the install prefix's bin that this
// build was configured with, /usr/bin and /usr/local/bin, as the system
// resolves them.
std::vector<std::filesystem::path> SystemProgramFolders();

// The program's folder where the winners log may be kept beside it (a build
// tree, a folder of the user's own); empty for an installed copy, or when
// the folder cannot be found out or looked at.
std::filesystem::path OwnProgramFolder();

} // namespace quorvane
