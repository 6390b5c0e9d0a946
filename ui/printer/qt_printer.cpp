#include "ui/printer/qt_printer.h"

#include "ui/print/printer_plugin.h"
#include "ui/printer/page_writer.h"
#include "ui/printer/pdf_file.h"
#include "ui/printer/row_breaker.h"

#include <QFile>
#include <QPageRanges>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace quorvane {

namespace {

// How long a cancelled job's end is awaited, to tell whether it came too late.
constexpr std::chrono::seconds kCancelWait{2};

// Qt's key for the options the printer dialog's Properties window sets, as
// name and value in turn (QCUPSSupport's, which is not public).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The job options Qt's own CUPS print engine sends for this QPrinter.
CupsOptions JobOptions(QPrinter& printer) {
    CupsOptions options;
    const QPageLayout layout = printer.pageLayout();
    options.emplace_back("media", layout.pageSize().key().toStdString());
    const int copies = printer.copyCount();
    if (copies > 1) {
        options.emplace_back("copies", std::to_string(copies));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait)
        options.emplace_back("landscape", "");
    const QStringList chosen = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.emplace_back(chosen[i].toStdString(), chosen[i + 1].toStdString());
    return options;
}

} // namespace

// The document being painted, and where it goes once complete.
struct QtPrinter::Document {
    Document(QPrinter& printer, PrintMonitor* monitor)
        : Printer(printer), Pages(printer.printRange() == QPrinter::PageRange ? printer.pageRanges()
                                                                              : QPageRanges()) {
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            // Painted here rather than by the QPrinter, whose PDF engine does
            // not tell of a failed write and makes no copies.
            Out = std::make_unique<PdfFile>(printer.outputFileName());
            Pdf.emplace(Out.get());
            Pdf->setPageLayout(printer.pageLayout());
            Pdf->setResolution(printer.resolution());
            Pdf->setTitle(printer.docName());
            Pdf->setCreator(printer.creator());
            Writer.emplace(*Pdf, Pages, monitor, printer.copyCount(), printer.collateCopies());
        } else {
            Queue = printer.printerName();
            if (Queue.isEmpty())
                throw std::runtime_error("no printer chosen");
            Options = JobOptions(printer);
            Fd = NamelessTempFile();
            if (!File.open(Fd, QIODevice::ReadWrite, QFileDevice::DontCloseHandle)) {
                ::close(Fd);
                throw std::runtime_error("cannot open the document's file");
            }
            Pdf.emplace(&File);
            Pdf->setPageLayout(printer.pageLayout());
            Pdf->setResolution(printer.resolution());
            Pdf->setTitle(printer.docName());
            Pdf->setCreator(printer.creator());
            try {
                Writer.emplace(*Pdf, Pages, monitor);
            } catch (...) {
                ::close(Fd);
                throw;
            }
        }
        Rows.emplace(*Writer);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    ~Document() {
        // Abandoned unless ended: a PDF's file and a queue's are nameless.
        Rows.reset();
        Writer.reset();
        if (Fd >= 0)
            ::close(Fd);
    }

    void SendToQueue(PrintMonitor* monitor, PrintQueues* queues) {
        if (monitor && monitor->Cancelled())
            throw PrintCancelled();
        QueueServer* server = queues ? queues->Server() : nullptr;
        if (!server)
            throw std::runtime_error("print queues cannot be used: " +
                                     (queues ? queues->Error() : std::string("no plugin")));
        if (::lseek(Fd, 0, SEEK_SET) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot read the document");
        const QStringList name = Queue.split(u'/');
        if (monitor)
            monitor->Phase = PrintPhase::Sending;
        const std::shared_ptr<QueueJob> job = server->StartJob(
            std::exchange(Fd, -1), name.value(0).toStdString(), name.value(1).toStdString(),
            Printer.docName().toStdString(), std::move(Options));
        while (!job->WaitDone(std::chrono::milliseconds(20))) {
            if (monitor && monitor->Cancelled()) {
                job->Cancel();
                // Its cancel, briefly: whether the printer already had it all.
                if (job->WaitDone(kCancelWait) && job->CancelTooLate())
                    monitor->CancelTooLate = true;
                throw PrintCancelled();
            }
        }
        if (const std::string error = job->Error(); !error.empty())
            throw std::runtime_error(error);
        if (monitor)
            monitor->Phase = PrintPhase::ServerHasAll;
    }

    void End(PrintMonitor* monitor, PrintQueues* queues) {
        Rows.reset();
        Writer->Finish();
        Writer.reset();
        if (Out) {
            // Ending a large PDF takes a while: a Cancel meanwhile still holds.
            if (monitor && monitor->Cancelled())
                throw PrintCancelled();
            Pdf.reset();
            Out->Commit();
            return;
        }
        File.close();
        Pdf.reset();
        SendToQueue(monitor, queues);
    }

    QPrinter& Printer;
    QPageRanges Pages;
    // To a PDF file.
    std::unique_ptr<PdfFile> Out;
    // To a queue.
    QString Queue;
    CupsOptions Options;
    int Fd = -1;
    QFile File;
    std::optional<QPdfWriter> Pdf;

    std::optional<PageWriter> Writer;
    std::optional<RowBreaker> Rows;
};

QtPrinter::QtPrinter(QPrinter& printer, PrintQueues* queues)
    : m_printer(printer), m_queues(queues) {}

QtPrinter::~QtPrinter() = default;

void QtPrinter::SetOrientation(PageOrientation orientation) {
    m_printer.setPageOrientation(orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape);
}

void QtPrinter::SetDocumentName(std::string_view name) {
    m_printer.setDocName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void QtPrinter::PrintLinePiece(std::string_view text, bool last) {
    if (!m_document)
        m_document = std::make_unique<Document>(m_printer, m_monitor);
    // A piece holds whole code points, so each decodes on its own.
    m_document->Rows->Add(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (last)
        m_document->Rows->EndLine();
    // A PDF that cannot be written whole stops at once.
    if (m_document->Out)
        m_document->Out->ThrowIfFailed();
}

void QtPrinter::EndDoc() {
    if (!m_document)
        return; // nothing printed, nothing to send
    const std::unique_ptr<Document> document = std::move(m_document);
    document->End(m_monitor, m_queues);
}

void QtPrinter::AbortDoc() noexcept {
    m_document.reset();
}

} // namespace quorvane
