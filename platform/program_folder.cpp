#include "platform/program_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quorvane {

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    // No usable HOME (a bare service environment): ask the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// "/usr/bin/" and "/usr/./bin" are "/usr/bin".
std::filesystem::path Normal(const std::filesystem::path& folder) {
    auto normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

} // namespace

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Never the working folder: without /proc the caller falls back to the
    // user's folder instead.
    if (error || !exe.is_absolute())
        return {};
    return exe.parent_path();
}

namespace {

// Our folder under a base directory: $variable, else `below` in the home.
std::filesystem::path UserFolder(const char* variable, const char* below) {
    // Relative values are to be ignored, as the base directory rules say.
    if (const char* base = std::getenv(variable); base && base[0] == '/')
        return std::filesystem::path(base) / "quorvane";
    if (const auto home = HomeFolder(); !home.empty())
        return home / below / "quorvane";
    return {};
}

} // namespace

std::filesystem::path UserDataFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path UserStateFolder() {
    return UserFolder("XDG_STATE_HOME", ".local/state");
}

bool IsInstalledCopyFolder(const std::filesystem::path& folder, uid_t folderOwner, uid_t user,
                           const std::vector<std::filesystem::path>& systemFolders) {
    if (folderOwner != user)
        return true;
    const auto normal = Normal(folder);
    for (const auto& system : systemFolders)
        if (!system.empty() && Normal(system) == normal)
            return true;
    return false;
}

std::vector<std::filesystem::path> SystemProgramFolders() {
    std::vector<std::filesystem::path> folders;
    for (const char* folder : {QUORVANE_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin"}) {
        // The program's folder comes with its links resolved: /usr/local
        // may be a link elsewhere.
        std::error_code error;
        const auto resolved = std::filesystem::weakly_canonical(folder, error);
        folders.push_back(error ? std::filesystem::path(folder) : resolved);
    }
    return folders;
}

std::filesystem::path OwnProgramFolder() {
    const auto folder = ProgramFolder();
    struct stat status {};
    if (folder.empty() || ::stat(folder.c_str(), &status) != 0 ||
        IsInstalledCopyFolder(folder, status.st_uid, ::geteuid(), SystemProgramFolders()))
        return {};
    return folder;
}

} // namespace quorvane
