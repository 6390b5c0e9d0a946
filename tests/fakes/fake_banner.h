#pragma once

#include "core/number_board.h"

#include <string>

namespace quorvane::testing {

// Keeps the latest message and how many were shown.
class FakeBanner final : public Banner {
public:
    void SetBannerText(std::string_view text) override {
        m_text = text;
        ++m_shown;
    }
    std::string m_text;
    int m_shown = 0;
};

} // namespace quorvane::testing
