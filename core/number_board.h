#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Turns a box's text back into its number: the decimal number at the start of
// the text, so empty text is 0 and the digits of n are n.
double BoxValue(std::string_view text);

// Plain decimal digits: no sign, no padding.
std::string NumberText(int number);

// A game's row of display-only boxes. The boxes are the only store of the
// current numbers: everything reads them back from here.
class NumberBoard {
public:
    virtual ~NumberBoard() = default;
    virtual int BoxCount() const = 0;
    virtual std::string GetBoxText(int index) const = 0;
    virtual void SetBoxText(int index, std::string_view text) = 0;
};

// A board in memory, for whatever has no window. It is here rather than among
// the tests' fakes because the fuzz checks and the benchmarks, which build
// without the tests, use it as the tests do.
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

// Where the lucky message goes.
class Banner {
public:
    virtual ~Banner() = default;
    virtual void SetBannerText(std::string_view text) = 0;
};

} // namespace quorvane
