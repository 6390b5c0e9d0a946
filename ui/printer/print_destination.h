#pragma once

#include "ui/print/printer_plugin.h"

#include <QPageSize>

class QPrinter;

namespace quorvane {

// Where a QPrinter sends the document.
PrintTarget PrintDestination(const QPrinter& printer);

// The paper of a size in millimetres, as the C library's locales give it: a
// standard size where it is one within a millimetre (216 x 279 is Letter), A4
// where there is no size.
QPageSize PaperOfSize(int widthMm, int heightMm);
// The paper that the user's LC_PAPER names (the calling thread's locale).
QPageSize LocalePaper();
// The paper a print takes where the user picks none: the queue's own default,
// else the locale's, as always for a PDF file.
QPageSize DestinationPaper(const QPrinter& printer);
// Gives the printer that paper.
void UseDestinationPaper(QPrinter& printer);

} // namespace quorvane
