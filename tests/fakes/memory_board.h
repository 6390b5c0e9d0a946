#pragma once

#include "core/number_board.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

// A board in memory, for whatever has no window: the tests, the fuzz checks
// and the benchmarks.
class MemoryBoard final : public NumberBoard {
public:
    explicit MemoryBoard(int boxCount) : m_texts(static_cast<std::size_t>(boxCount)) {}
    MemoryBoard(std::initializer_list<std::string> texts) : m_texts(texts) {}

    int BoxCount() const override { return static_cast<int>(m_texts.size()); }
    std::string GetBoxText(int index) const override { return m_texts.at(index); }
    void SetBoxText(int index, std::string_view text) override { m_texts.at(index) = text; }

    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

} // namespace quorvane::testing
