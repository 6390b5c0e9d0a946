#pragma once

// What the program and its printer plugin (ui/printer/, libquorvane_printer.so)
// say to each other. The plugin holds all that needs Qt's printing library, so
// that the program maps that library only once a print needs the QPrinter;
// either side reaches the other through these interfaces alone, and the
// plugin links nothing of ui/print.
#include "print/printer.h"
#include "queue/queue_server.h"

#include <QString>

#include <string>

namespace quorvane {

// Where a print goes: a PDF file's full path, or a print queue's name.
struct PrintTarget {
    bool PdfFile = false;
    QString Name;
};

// The print queues as the printer reaches them: the program's QueueLibrary.
class PrintQueues {
public:
    // nullptr where the queues' plugin cannot be opened, and Error() then says why.
    virtual QueueServer* Server() = 0;
    virtual std::string Error() = 0;

protected:
    ~PrintQueues() = default;
};

// What the plugin hands back: the QPrinter, the printer object painting on
// it and the printer dialog setting it up, made together and kept for the
// program's life, so that the dialog's choices hold from one print to the next.
class Printing {
public:
    virtual ~Printing() = default;
    virtual Printer& PrinterObject() = 0;
    // Shows the printer dialog, with `note` (empty for none) above its controls.
    virtual void ShowPrinterDialog(const QString& note) = 0;
    // Where the printer dialog last sent the document.
    virtual PrintTarget Destination() = 0;
};

// The plugin's entry point: the printing objects, reaching the queues
// through `queues`, which outlives them.
using PrintingEntry = Printing* (*)(PrintQueues* queues);
inline constexpr const char* kPrintingEntry = "quorvane_printing";

} // namespace quorvane
