// The printer plugin's entry: all the program reaches of Qt's printing
// library, made once a print first needs the QPrinter.
#include "ui/print/print_dialogs.h"
#include "ui/print/printer_plugin.h"
#include "ui/printer/print_destination.h"
#include "ui/printer/printer_dialog.h"
#include "ui/printer/qt_printer.h"

#include <QPrinter>

#include <type_traits>

namespace quorvane {

namespace {

class QtPrinting final : public Printing {
public:
    // CdlPrint sets the printer up and the printer object paints on it.
    explicit QtPrinting(PrintQueues* queues) : m_printerObject(m_printer, queues) {
        UseDestinationPaper(m_printer);
    }

    Printer& PrinterObject() override { return m_printerObject; }
    void ShowPrinterDialog(const QString& note) override {
        m_cdlPrint.SetNote(note);
        m_cdlPrint.ShowPrinter();
    }
    PrintTarget Destination() override { return PrintDestination(m_printer); }

private:
    QPrinter m_printer{QPrinter::HighResolution};
    QtPrinter m_printerObject;
    QtPrinterDialog m_cdlPrint{nullptr, m_printer, kPrintDialogTitle};
};

} // namespace

} // namespace quorvane

extern "C" __attribute__((visibility("default"))) quorvane::Printing*
quorvane_printing(quorvane::PrintQueues* queues) {
    return new quorvane::QtPrinting(queues);
}
static_assert(std::is_same_v<decltype(&quorvane_printing), quorvane::PrintingEntry>);
