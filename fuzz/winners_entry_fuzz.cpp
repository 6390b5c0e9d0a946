// libFuzzer entry point for the winners entry; the checks are in the target.
#include "fuzz/winners_entry_target.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path LogFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "quorvane-fuzz-XXXXXX";
    // mkdtemp writes the real name over the X's, so pattern names the folder only after this call.
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    // Static so that the handler, which captures nothing, can reach it, and built before atexit so
    // that it is destroyed only after the handler has run.
    static std::filesystem::path folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once and shared by all inputs; CheckWinnersEntry removes the log around each append.
    static const std::filesystem::path folder = LogFolder();
    const std::string failure = quorvane::fuzz::CheckWinnersEntry(
        std::string_view(reinterpret_cast<const char*>(data), size), folder);
    if (!failure.empty()) {
        std::fprintf(stderr, "winners entry: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
