#include "number_board.h"

#include <charconv>

namespace quorvane {

double BoxValue(std::string_view text) {
    // The value of the decimal number at the start of the text; anything that
    // does not start with one reads as 0.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string NumberText(int number) {
    return std::to_string(number);
}

} // namespace quorvane
