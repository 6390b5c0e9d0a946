#pragma once

#include "ui/help/help_engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::testing {

// Keeps every help call's arguments instead of showing anything.
struct RecordingEngine final : HelpEngine {
    std::int32_t WinHelpA(std::int32_t hwnd, const char* helpFile, std::uint32_t command,
                          std::int32_t data) override {
        Calls.push_back({hwnd, helpFile, command, data});
        return 0; // a failure, which the caller ignores
    }
    struct Call {
        std::int32_t Hwnd;
        std::string HelpFile;
        std::uint32_t Command;
        std::int32_t Data;
    };
    std::vector<Call> Calls;
};

} // namespace quorvane::testing
