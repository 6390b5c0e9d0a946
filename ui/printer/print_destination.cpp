/*
 * Reports where a QPrinter's output goes and picks its paper. The choice falls through in order:
 * the queue's default size, the locale's size, then A4 when either locale dimension is not
 * positive. Only UseDestinationPaper changes the printer.
 */
#include "ui/printer/print_destination.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <langinfo.h>

namespace quorvane {

PrintTarget PrintDestination(const QPrinter& printer) {
    // A relative file name is resolved against the working folder, so ShowPrinter can take the
    // PDF's folder from the result.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return {true, QFileInfo(printer.outputFileName()).absoluteFilePath()};
    return {false, printer.printerName()};
}

QPageSize PaperOfSize(int widthMm, int heightMm) {
    if (widthMm <= 0 || heightMm <= 0)
        return QPageSize(QPageSize::A4);
    // Locales round Letter's 215.9 x 279.4 mm to whole millimetres.
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, {}, QPageSize::FuzzyMatch);
}

QPageSize LocalePaper() {
    // glibc hands these numbers back in the pointer's place, as a word that
    // shares the pointer's storage.
    const auto millimetres = [](nl_item item) {
        union {
            const char* string;
            unsigned int word;
        } value{};
        // The pointer is never followed; its storage is read back as a number, such as 210 for an
        // A4 width.
        value.string = nl_langinfo(item);
        return static_cast<int>(value.word);
    };
    return PaperOfSize(millimetres(_NL_PAPER_WIDTH), millimetres(_NL_PAPER_HEIGHT));
}

QPageSize DestinationPaper(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        const QPageSize own = QPrinterInfo(printer).defaultPageSize();
        if (own.isValid())
            return own;
    }
    return LocalePaper();
}

void UseDestinationPaper(QPrinter& printer) {
    // This overwrites whatever page size is set, so after the dialog ShowPrinter calls it only if
    // the proposed paper was kept.
    printer.setPageSize(DestinationPaper(printer));
}

} // namespace quorvane
