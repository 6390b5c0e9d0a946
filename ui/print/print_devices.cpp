/*
 * Hands the Print command its Open dialog, printer dialog and printer, and puts off opening the
 * printer plugin until the printer or its dialog is used. The two objects given out for these are
 * thin forwarders that reach the real ones through QtPrintDevices::Made. Before the printer is
 * made or its dialog shown, LookAtServer gives the print server 1.5 seconds to answer; if it stays
 * silent, libcups is pointed at no server until the dialog closes. m_looked and m_noServer carry
 * that finding from the making of the printer to the dialog, whose end clears both.
 */
#include "ui/print/print_devices.h"

#include "log/winners_log.h"
#include "ui/print/plugin_library.h"
#include "ui/print/print_dialogs.h"

#include "ui/common/message_box.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorvane {

namespace {

// How long the print server may take over a trivial request before the
// printer dialog opens without it.
constexpr std::chrono::milliseconds kProbeWait{1500};

constexpr const char* kPrinterPlugin = "libquorvane_printer.so";

// Why a print cannot start: the printer plugin could not be opened.
class NoPrinting : public std::runtime_error {
public:
    NoPrinting()
        : std::runtime_error("printing is not possible: its library could not be loaded") {}
};

} // namespace

// The printer object, its QPrinter made when the print first names its document.
class QtPrintDevices::OnDemandPrinter final : public Printer {
public:
    explicit OnDemandPrinter(QtPrintDevices& devices) : m_devices(devices) {}
    void SetDocumentName(std::string_view name) override { Made().SetDocumentName(name); }
    void SetOrientation(PageOrientation orientation) override {
        Made().SetOrientation(orientation);
    }
    void PrintLinePiece(std::string_view text, bool last) override {
        Made().PrintLinePiece(text, last);
    }
    void EndDoc() override { Made().EndDoc(); }
    // Must not go through Made, which would open the plugin merely to abort and whose failure
    // would throw out of a noexcept method. With no printer made there is no document to abandon.
    void AbortDoc() noexcept override {
        if (m_devices.m_printing)
            m_devices.m_printing->PrinterObject().AbortDoc();
    }
    void Watch(PrintMonitor* monitor) override { Made().Watch(monitor); }

private:
    // Made has reported the failure by the time this throws; the exception stops the call that
    // needed the printer.
    Printer& Made() const {
        Printing* printing = m_devices.Made();
        if (!printing)
            throw NoPrinting();
        return printing->PrinterObject();
    }
    QtPrintDevices& m_devices;
};

// Routes the showing of the dialog through ShowPrinterDialog, so that the server is looked at
// before it and the usual server restored after it.
class QtPrintDevices::ProbingPrinterDialog final : public PrinterDialog {
public:
    explicit ProbingPrinterDialog(QtPrintDevices& devices) : m_devices(devices) {}
    void ShowPrinter() override { m_devices.ShowPrinterDialog(); }

private:
    QtPrintDevices& m_devices;
};

// The two forwarders only store the reference to this object, which is still being built when they
// are made.
QtPrintDevices::QtPrintDevices(QtOpenDialog::StartFolder openFolder, MessageBox* messages,
                               std::vector<std::filesystem::path> printerLibrary,
                               std::vector<std::filesystem::path> queueLibrary,
                               std::filesystem::path jobRecord)
    : m_messages(messages), m_printerLibrary(std::move(printerLibrary)),
      m_queues(std::move(queueLibrary), std::move(jobRecord)),
      m_getfile(std::make_unique<QtOpenDialog>(nullptr, kOpenDialogTitle, kPrintFileFilter,
                                               std::move(openFolder), kWinnersLogName)),
      m_printerObject(std::make_unique<OnDemandPrinter>(*this)),
      m_cdlPrint(std::make_unique<ProbingPrinterDialog>(*this)) {
    m_queues.CancelLeftJobs();
}

// m_printing is declared after m_queues and so is destroyed first, while the queue library it was
// given a pointer to still exists.
QtPrintDevices::~QtPrintDevices() = default;

Printing* QtPrintDevices::Made() {
    if (m_printing)
        return m_printing.get();
    std::string error;
    const auto entry = reinterpret_cast<PrintingEntry>(
        OpenPluginEntry(m_printerLibrary, kPrintingEntry, "printer plugin", error));
    if (!entry) {
        // Said on each print that tries, as each tries the plugin again.
        std::fprintf(stderr, "quorvane: printing is not possible: %s\n", error.c_str());
        if (m_messages)
            m_messages->ShowMessage(
                nullptr, MessageIcon::Warning,
                QCoreApplication::translate("quorvane::QtPrintDevices", "Printing"),
                QCoreApplication::translate(
                    "quorvane::QtPrintDevices",
                    "Printing is not possible: its library could not be loaded."));
        return nullptr;
    }
    // Making the QPrinter asks the print server, as the dialog that follows does.
    if (!m_looked)
        LookAtServer();
    m_printing.reset(entry(&m_queues));
    return m_printing.get();
}

OpenDialog& QtPrintDevices::Getfile() {
    return *m_getfile;
}

PrinterDialog& QtPrintDevices::CdlPrint() {
    return *m_cdlPrint;
}

Printer& QtPrintDevices::PrinterObject() {
    return *m_printerObject;
}

PrintTarget QtPrintDevices::Destination() {
    // Asked once the printer dialog has been shown, which made the printer.
    return m_printing ? m_printing->Destination() : PrintTarget{};
}

QueueServer* QtPrintDevices::Queues() {
    QueueServer* server = m_queues.Server();
    // The exchange runs only when there is no server, so the first failure is told and later ones
    // stay quiet.
    if (!server && !std::exchange(m_told, true)) {
        std::fprintf(stderr, "quorvane: print queues cannot be used: %s\n",
                     m_queues.Error().c_str());
        if (m_messages)
            m_messages->ShowMessage(
                nullptr, MessageIcon::Warning,
                QCoreApplication::translate("quorvane::QtPrintDevices", "Print Queues"),
                QCoreApplication::translate(
                    "quorvane::QtPrintDevices",
                    "Print queues cannot be used: their library could not be loaded.\n"
                    "Printing to a PDF file still works."));
    }
    return server;
}

void QtPrintDevices::LookAtServer() {
    // Set ahead of the early return, so that a missing queue plugin also counts as looked at and
    // the coming dialog does not ask again.
    m_looked = true;
    QueueServer* server = Queues();
    if (!server || m_noServer || !server->Silent(kProbeWait))
        return;
    std::fputs("quorvane: the print server does not answer: printing to a PDF file only\n", stderr);
    server->UseNoServer(true);
    // Tells Restore that UseNoServer must be undone, and keeps a further look from applying it
    // twice.
    m_noServer = true;
}

void QtPrintDevices::ShowPrinterDialog() {
    // Looked at once for this dialog, unless making the printer just did.
    if (!m_looked)
        LookAtServer();
    // Back to the usual server however the dialog ends, and looked at afresh
    // for the next.
    struct Restore {
        // The destructor also runs when an exception leaves the function, such as NoPrinting
        // below. m_noServer is set only after Queues has given a server, so there is one to switch
        // back.
        QtPrintDevices& Devices;
        ~Restore() {
            Devices.m_looked = false;
            if (std::exchange(Devices.m_noServer, false))
                Devices.m_queues.Server()->UseNoServer(false);
        }
    } restore{*this};
    Printing* printing = Made();
    if (!printing)
        throw NoPrinting();
    // The notice is empty when the server answered, and also when the queue plugin is missing,
    // which Queues reports itself.
    printing->ShowPrinterDialog(
        m_noServer ? QCoreApplication::translate(
                         "quorvane::QtPrintDevices",
                         "The print server does not answer: its printers cannot be listed. "
                         "Printing to a PDF file works.")
                   : QString());
}

// The paths come in the order Made tries them: beside the program first, then in the plugin
// folder.
std::vector<std::filesystem::path> InstalledPrinterLibrary() {
    return InstalledPlugin(kPrinterPlugin);
}

} // namespace quorvane
