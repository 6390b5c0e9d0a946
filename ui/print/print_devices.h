#pragma once

#include "print/print_text_file.h"
#include "ui/print/print_dialogs.h"
#include "ui/print/printer_plugin.h"
#include "ui/print/queue_library.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

namespace quorvane {

class MessageBox;

// What the Print button works with: the Open dialog, the printer dialog and
// the printer that dialog sets up. Whoever builds the main window owns them.
class PrintDevices {
public:
    virtual ~PrintDevices() = default;
    virtual OpenDialog& Getfile() = 0;
    virtual PrinterDialog& CdlPrint() = 0;
    virtual Printer& PrinterObject() = 0;
    // Where the printer dialog last sent the document.
    virtual PrintTarget Destination() = 0;
};

// Where the printer plugin lies, as InstalledQueueLibrary() says for the queues'.
std::vector<std::filesystem::path> InstalledPrinterLibrary();

// The desktop's own: QFileDialog, starting in the folder that the given
// function names with the winners log selected there, and QPrintDialog over whichever window is
// active, and the printer object on a QPrinter. The QPrinter is made on first use, once a file is
// chosen, as making one asks the print system for its printers, which the program's start and the
// Open dialog need not wait for; it then serves the program's life, so the choices made in its
// dialog hold from one print to the next. It and the printer dialog live in the plugin at
// `printerLibrary` (ui/printer/), opened then, so that the program maps Qt's printing library only
// for a print; where it cannot be opened, a message box says so and nothing is printed, and the
// next print tries again.
//
// Qt asks libcups on the GUI thread, for the QPrinter and its dialog: before them, the print
// server is asked something trivial on a thread of its own, a second or two at most, and while it
// does not answer, libcups is pointed at no server on the GUI thread until the dialog has closed,
// so that the dialog opens at once with printing to a PDF file. Print queues go through the
// plugin at `queueLibrary`; where it cannot be opened, a message box (through `messages`) says so
// once, and PDF files still print. Jobs an earlier run left held (named in `jobRecord`) are
// cancelled in the background from the start.
class QtPrintDevices final : public PrintDevices {
public:
    explicit QtPrintDevices(
        QtOpenDialog::StartFolder openFolder = {}, MessageBox* messages = nullptr,
        std::vector<std::filesystem::path> printerLibrary = InstalledPrinterLibrary(),
        std::vector<std::filesystem::path> queueLibrary = InstalledQueueLibrary(),
        std::filesystem::path jobRecord = QueueJobRecordFile());
    ~QtPrintDevices() override;
    QtPrintDevices(const QtPrintDevices&) = delete;
    QtPrintDevices& operator=(const QtPrintDevices&) = delete;

    OpenDialog& Getfile() override;
    PrinterDialog& CdlPrint() override;
    Printer& PrinterObject() override;
    PrintTarget Destination() override;

private:
    class OnDemandPrinter;
    class ProbingPrinterDialog;
    // The printing objects, the plugin opened and they made on the first
    // call; nullptr, the user told, where the plugin cannot be opened.
    Printing* Made();
    // Asks the print server whether it answers, and points the GUI thread at
    // no server while it does not.
    void LookAtServer();
    void ShowPrinterDialog();
    QueueServer* Queues();

    MessageBox* m_messages;
    const std::vector<std::filesystem::path> m_printerLibrary;
    QueueLibrary m_queues;
    std::unique_ptr<OpenDialog> m_getfile;
    std::unique_ptr<Printer> m_printerObject;
    std::unique_ptr<PrinterDialog> m_cdlPrint;
    std::unique_ptr<Printing> m_printing;
    bool m_looked = false;   // the server looked at for the coming dialog
    bool m_noServer = false; // the GUI thread's libcups pointed at no server
    bool m_told = false;     // the plugin's absence shown
};

} // namespace quorvane
