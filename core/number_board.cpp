#include "core/number_board.h"

#include <charconv>

namespace quorvane {

double BoxValueOfOtherText(std::string_view text) {
    // The decimal number at the start of the text, 0 if none.
    int digits = 0;
    std::size_t i = 0;
    for (; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i)
        digits = digits * 10 + (text[i] - '0');
    if (i == text.size())
        return digits;
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool NumberBoard::ShowsNumber(double number) const {
    for (int m = 0; m < BoxCount(); ++m) {
        if (BoxValue(GetBoxText(m)) == number)
            return true;
    }
    return false;
}

bool MemoryBoard::ShowsNumber(double number) const {
    for (const std::string& text : m_texts) {
        if (BoxValue(text) == number)
            return true;
    }
    return false;
}

std::string NumberText(int number) {
    NumberTextBuffer buffer;
    return std::string(NumberText(number, buffer));
}

} // namespace quorvane
