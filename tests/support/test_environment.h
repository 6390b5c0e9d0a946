#pragma once

// Every test binary starts here, before anything reads the environment: the
// user's home and XDG folders point into a fresh temporary folder, and the
// print system at nothing, so no test writes the developer's settings or data
// or reaches a real printer, whoever runs it and on whatever machine.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quorvane::testing {

inline void IsolateTestEnvironment() {
    // A death test that runs the binary afresh takes its parent's folder,
    // which the parent made and removes: the child ends without clean-up.
    const char* const inherited = std::getenv("QUORVANE_TEST_HOME");
    const bool made = inherited == nullptr || !std::filesystem::is_directory(inherited);
    std::string pattern =
        made ? std::string(std::filesystem::temp_directory_path() / "quorvane-home-XXXXXX")
             : std::string(inherited);
    if (made && ::mkdtemp(pattern.data()) == nullptr)
        std::abort(); // nowhere safe to run
    ::setenv("QUORVANE_TEST_HOME", pattern.c_str(), 1);
    static const std::filesystem::path home = pattern;
    static const pid_t owner = made ? ::getpid() : -1;
    const auto point = [](const char* variable, const char* below) {
        const std::filesystem::path folder = home / below;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ::setenv(variable, folder.c_str(), 1);
    };
    ::setenv("HOME", home.c_str(), 1);
    point("XDG_CONFIG_HOME", ".config");
    point("XDG_DATA_HOME", ".local/share");
    point("XDG_CACHE_HOME", ".cache");
    point("XDG_STATE_HOME", ".local/state");
    point("XDG_RUNTIME_DIR", "runtime");
    // A socket that does not exist: the print system then offers no printer.
    ::setenv("CUPS_SERVER", (home / "no-cups.sock").c_str(), 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    // Children forked by death tests exit too; only the creator cleans up.
    std::atexit([] {
        if (::getpid() == owner) {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        }
    });
}

} // namespace quorvane::testing
