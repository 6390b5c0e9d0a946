#pragma once

// The main window's Print devices for tests: the dialogs answered through our
// own interfaces and a QPrinter that writes a PDF file into a test's folder,
// so no test ever reaches a print system.
#include "tests/fakes/recording_printer.h"
#include "ui/print/print_devices.h"
#include "ui/printer/print_destination.h"
#include "ui/printer/qt_printer.h"

#include <QPrinter>
#include <QString>

namespace quorvane::testing {

class PdfPrintDevices final : public PrintDevices {
public:
    explicit PdfPrintDevices(const QString& pdf) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(pdf);
    }

    OpenDialog& Getfile() override { return Open; }
    PrinterDialog& CdlPrint() override { return Dialog; }
    quorvane::Printer& PrinterObject() override { return Object; }
    PrintTarget Destination() override { return PrintDestination(Printer); }

    Events Asked; // what the dialogs were asked to do, in order
    QPrinter Printer{QPrinter::HighResolution};
    QtPrinter Object{Printer};
    FakeOpenDialog Open{Asked, {}};
    FakePrinterDialog Dialog{Asked};
};

} // namespace quorvane::testing
