#pragma once

// What a process has open, as /proc shows it: a file made nameless with
// O_TMPFILE still shows its folder there ("/folder/#1234 (deleted)").
#include <filesystem>
#include <string>
#include <system_error>

namespace quorvane::testing {

// Whether this process has a nameless file of that folder open.
inline bool HasNamelessFileIn(const std::filesystem::path& folder) {
    std::error_code error;
    const std::string prefix = std::filesystem::canonical(folder, error).string() + "/";
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().starts_with(prefix) &&
            target.string().ends_with(" (deleted)"))
            return true;
    }
    return false;
}

} // namespace quorvane::testing
