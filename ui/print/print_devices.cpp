#include "ui/print/print_devices.h"

#include "log/winners_log.h"
#include "ui/print/print_dialogs.h"
#include "ui/print/qt_printer.h"

#include "ui/common/message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <chrono>
#include <cstdio>
#include <utility>

#include <langinfo.h>

namespace quorvane {

namespace {

// How long the print server may take over a trivial request before the
// printer dialog opens without it.
constexpr std::chrono::milliseconds kProbeWait{1500};

} // namespace

struct QtPrintDevices::Printing {
    // CdlPrint sets the printer up and the printer object paints on it.
    explicit Printing(QueueLibrary& queues) : PrinterObject(Printer, &queues) {
        UseDestinationPaper(Printer);
    }

    QPrinter Printer{QPrinter::HighResolution};
    QtPrinter PrinterObject;
    QtPrinterDialog CdlPrint{nullptr, Printer, kPrintDialogTitle};
};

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
    void AbortDoc() noexcept override {
        if (m_devices.m_printing)
            m_devices.m_printing->PrinterObject.AbortDoc();
    }
    void Watch(PrintMonitor* monitor) override { Made().Watch(monitor); }

private:
    Printer& Made() const { return m_devices.Made().PrinterObject; }
    QtPrintDevices& m_devices;
};

class QtPrintDevices::ProbingPrinterDialog final : public PrinterDialog {
public:
    explicit ProbingPrinterDialog(QtPrintDevices& devices) : m_devices(devices) {}
    void ShowPrinter() override { m_devices.ShowPrinterDialog(); }

private:
    QtPrintDevices& m_devices;
};

QtPrintDevices::QtPrintDevices(QtOpenDialog::StartFolder openFolder, MessageBox* messages,
                               std::vector<std::filesystem::path> queueLibrary,
                               std::filesystem::path jobRecord)
    : m_messages(messages), m_queues(std::move(queueLibrary), std::move(jobRecord)),
      m_getfile(std::make_unique<QtOpenDialog>(nullptr, kOpenDialogTitle, kPrintFileFilter,
                                               std::move(openFolder), kWinnersLogName)),
      m_printerObject(std::make_unique<OnDemandPrinter>(*this)),
      m_cdlPrint(std::make_unique<ProbingPrinterDialog>(*this)) {
    m_queues.CancelLeftJobs();
}

QtPrintDevices::~QtPrintDevices() = default;

QtPrintDevices::Printing& QtPrintDevices::Made() {
    if (!m_printing) {
        LookAtServer();
        m_printing = std::make_unique<Printing>(m_queues);
    }
    return *m_printing;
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
    return PrintDestination(Made().Printer);
}

QueueServer* QtPrintDevices::Queues() {
    QueueServer* server = m_queues.Server();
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
    m_looked = true;
    QueueServer* server = Queues();
    if (!server || m_noServer || !server->Silent(kProbeWait))
        return;
    std::fputs("quorvane: the print server does not answer: printing to a PDF file only\n", stderr);
    server->UseNoServer(true);
    m_noServer = true;
}

void QtPrintDevices::ShowPrinterDialog() {
    if (!std::exchange(m_looked, false))
        LookAtServer();
    m_looked = false;
    // Back to the usual server however the dialog ends.
    struct Restore {
        QtPrintDevices& Devices;
        ~Restore() {
            if (std::exchange(Devices.m_noServer, false))
                Devices.m_queues.Server()->UseNoServer(false);
        }
    } restore{*this};
    Made().CdlPrint.SetNote(
        m_noServer ? QCoreApplication::translate(
                         "quorvane::QtPrintDevices",
                         "The print server does not answer: its printers cannot be listed. "
                         "Printing to a PDF file works.")
                   : QString());
    Made().CdlPrint.ShowPrinter();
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
