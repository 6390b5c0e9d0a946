#pragma once

#include "core/number_board.h"

#include <string>

namespace quorvane::testing {

// Keeps the latest message and how many were shown.
class FakeBanner final : public Banner {
public:
    void SetBannerText(std::string_view text) override {
        Text = text;
        ++Shown;
    }
    std::string Text;
    int Shown = 0;
};

} // namespace quorvane::testing
