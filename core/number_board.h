#pragma once

#include <string>
#include <string_view>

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

// Where the lucky message goes.
class Banner {
public:
    virtual ~Banner() = default;
    virtual void SetBannerText(std::string_view text) = 0;
};

} // namespace quorvane
