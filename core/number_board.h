#pragma once

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// BoxValue of a text other than "" and one or two digits.
double BoxValueOfOtherText(std::string_view text);

// Turns a box's text back into its number: empty text is 0, the digits of n are n.
inline double BoxValue(std::string_view text) {
    // Boxes only ever hold "" or one or two plain digits, and the draw reads
    // every box for every candidate, so those take the short way, inline: the
    // first and the last character, with no branch on which length it is.
    const std::size_t size = text.size();
    if (size - 1 < 2) {
        const unsigned first = static_cast<unsigned char>(text[0]) - unsigned{'0'};
        const unsigned last = static_cast<unsigned char>(text[size - 1]) - unsigned{'0'};
        if ((first < 10) & (last < 10))
            return static_cast<int>((size - 1) * 10 * first + last);
    }
    return size == 0 ? 0 : BoxValueOfOtherText(text);
}

// Plain decimal digits: no sign, no padding.
std::string NumberText(int number);
// The same digits written into the caller's buffer, for the draw, which
// writes one into a box for every number it accepts; a view of the buffer.
using NumberTextBuffer = std::array<char, 12>;
inline std::string_view NumberText(int number, NumberTextBuffer& buffer) {
    // Twelve characters hold any int with its sign; the draw's are 1 to 49.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// A game's row of display-only boxes. The boxes are the only store of the
// current numbers: everything reads them back from here.
class NumberBoard {
public:
    virtual ~NumberBoard() = default;
    virtual int BoxCount() const = 0;
    virtual std::string GetBoxText(int index) const = 0;
    virtual void SetBoxText(int index, std::string_view text) = 0;
    // Whether any box shows the number now: box 0 to the last, BoxValue of
    // each text against it. The draw asks this for every candidate; a board
    // that can read its texts in place does it without copying them.
    virtual bool ShowsNumber(double number) const;
};

// A board in memory, for tests, benchmarks and anything without a window.
class MemoryBoard final : public NumberBoard {
public:
    explicit MemoryBoard(int boxCount) : m_texts(static_cast<std::size_t>(boxCount)) {}
    MemoryBoard(std::initializer_list<std::string> texts) : m_texts(texts) {}

    int BoxCount() const override { return static_cast<int>(m_texts.size()); }
    std::string GetBoxText(int index) const override { return m_texts.at(index); }
    void SetBoxText(int index, std::string_view text) override {
        std::string& box = m_texts.at(index);
        // Most writes put one or two digits in place of as many: those are
        // copied over in place.
        if (box.size() != text.size()) {
            box = text;
            return;
        }
        for (std::size_t i = 0; i < text.size(); ++i)
            box[i] = text[i];
    }
    bool ShowsNumber(double number) const override;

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
