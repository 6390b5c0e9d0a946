#include "platform/program_folder.h"

#include <cstdlib>
#include <pwd.h>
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

std::filesystem::path UserDataFolder() {
    // Relative values are to be ignored, as the base directory rules say.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::filesystem::path(data) / "quorvane";
    if (const auto home = HomeFolder(); !home.empty())
        return home / ".local/share/quorvane";
    return {};
}

} // namespace quorvane
