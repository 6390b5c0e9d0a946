#include "core/number_board.h"

#include <charconv>

namespace quorvane {

double BoxValue(std::string_view text) {
    // from_chars leaves the value alone where the text starts with no number.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string NumberText(int number) {
    return std::to_string(number);
}

} // namespace quorvane
