#pragma once

// The printer plugin as the build makes it, beside the built program: what
// QtPrintDevices opens for the tests that print through it.
#include <filesystem>
#include <vector>

namespace quorvane::testing {

inline std::vector<std::filesystem::path> BuiltPrinterPlugin() {
    return {QUORVANE_APP_DIR "/libquorvane_printer.so"};
}

} // namespace quorvane::testing
