#pragma once

#include <string_view>

namespace quorvane {

// Page orientations as the printer takes them.
enum class PageOrientation { Portrait = 1, Landscape = 2 };

// The current printer: it places each line below the previous one and starts a
// new page when a page is full. A document begins with its first line.
class Printer {
public:
    virtual ~Printer() = default;
    virtual void SetOrientation(PageOrientation orientation) = 0;
    virtual PageOrientation Orientation() const = 0;
    // Prints one line of UTF-8 text without a line end and moves to the next line.
    virtual void PrintLine(std::string_view text) = 0;
    // Ends the document and releases it for printing. With no line printed it
    // sends nothing.
    virtual void EndDoc() = 0;
    // Abandons a begun document so that nothing of it is printed; without one,
    // does nothing.
    virtual void AbortDoc() noexcept = 0;
};

} // namespace quorvane
