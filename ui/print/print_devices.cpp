#include "ui/print/print_devices.h"

#include "log/winners_log.h"
#include "ui/print/print_dialogs.h"
#include "ui/print/qt_printer.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <langinfo.h>

namespace quorvane {

struct QtPrintDevices::Printing {
    // CdlPrint sets the printer up and the printer object paints on it.
    Printing() { UseDestinationPaper(Printer); }

    QPrinter Printer{QPrinter::HighResolution};
    QtPrinter PrinterObject{Printer};
    QtPrinterDialog CdlPrint{nullptr, Printer, kPrintDialogTitle};
};

QtPrintDevices::QtPrintDevices(QtOpenDialog::StartFolder openFolder)
    : m_getfile(std::make_unique<QtOpenDialog>(nullptr, kOpenDialogTitle, kPrintFileFilter,
                                               std::move(openFolder), kWinnersLogName)) {}

QtPrintDevices::~QtPrintDevices() = default;

QtPrintDevices::Printing& QtPrintDevices::Made() {
    if (!m_printing)
        m_printing = std::make_unique<Printing>();
    return *m_printing;
}

OpenDialog& QtPrintDevices::Getfile() {
    return *m_getfile;
}

PrinterDialog& QtPrintDevices::CdlPrint() {
    return Made().CdlPrint;
}

Printer& QtPrintDevices::PrinterObject() {
    return Made().PrinterObject;
}

PrintTarget QtPrintDevices::Destination() {
    return PrintDestination(Made().Printer);
}

PrintTarget PrintDestination(const QPrinter& printer) {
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
    printer.setPageSize(DestinationPaper(printer));
}

} // namespace quorvane
