#pragma once

// What this process has open, as /proc shows it: a file made nameless with
// O_TMPFILE still shows its folder there ("/folder/#1234 (deleted)").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace quorvane::testing {

// The size of a nameless file of that folder that this process has open;
// empty when it has none.
inline std::optional<std::uintmax_t> NamelessFileSize(const std::filesystem::path& folder) {
    std::error_code error;
    const std::string prefix = std::filesystem::canonical(folder, error).string() + "/";
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(prefix) && target.ends_with(" (deleted)")) {
            const std::uintmax_t size = std::filesystem::file_size(entry.path(), error);
            return error ? 0 : size;
        }
    }
    return std::nullopt;
}

inline bool HasNamelessFileIn(const std::filesystem::path& folder) {
    return NamelessFileSize(folder).has_value();
}

} // namespace quorvane::testing
