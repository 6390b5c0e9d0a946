#include "ui/print/print_devices.h"

#include "log/winners_log.h"
#include "ui/print/print_dialogs.h"
#include "ui/print/qt_printer.h"

#include <QFileInfo>
#include <QPrinter>

namespace quorvane {

struct QtPrintDevices::Printing {
    // CdlPrint sets the printer up and the printer object paints on it.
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

QString QtPrintDevices::Destination() {
    return PrintDestination(Made().Printer);
}

QString PrintDestination(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QFileInfo(printer.outputFileName()).absoluteFilePath();
    return printer.printerName();
}

} // namespace quorvane
