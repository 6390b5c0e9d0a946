#pragma once

#include "print/print_monitor.h"

#include <string_view>

namespace quorvane {

// Page orientations as the printer takes them.
enum class PageOrientation { Portrait = 1, Landscape = 2 };

// The current printer: it places each line below the previous one, carries a
// line too wide for the page on to the next printed line, and starts a new
// page when a page is full. A document begins with its first line.
class Printer {
public:
    virtual ~Printer() = default;
    // The document's name, as the print queue and a PDF's title show it (UTF-8).
    virtual void SetDocumentName(std::string_view name) = 0;
    virtual void SetOrientation(PageOrientation orientation) = 0;
    // Prints the next piece of the current line: UTF-8 text of whole code
    // points, without a line end. `last` ends the line; the next piece starts
    // a new one. A long line comes in many pieces, so nobody holds it whole.
    virtual void PrintLinePiece(std::string_view text, bool last) = 0;
    // Ends the document and releases it for printing. With no line printed it
    // sends nothing.
    virtual void EndDoc() = 0;
    // Abandons a begun document so that nothing of it is printed; without one,
    // does nothing.
    virtual void AbortDoc() noexcept = 0;
    // Where the printer reports its pages and, while it ends the document,
    // looks for Cancel, which makes it throw PrintCancelled; nullptr for none.
    virtual void Watch(PrintMonitor* monitor) { (void)monitor; }
};

} // namespace quorvane
