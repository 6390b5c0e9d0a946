#include "ui/print/qt_printer.h"

#include "ui/print/page_writer.h"
#include "ui/print/queue_library.h"
#include "ui/print/row_breaker.h"

#include <QFile>
#include <QFileInfo>
#include <QPageRanges>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// The permissions a file made with open(2)'s usual 0666 would get here.
std::filesystem::perms CreatedFilePerms() {
    unsigned mask = 022;
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return static_cast<std::filesystem::perms>(0666 & ~mask);
}

// Where writing to `path` would land: the final target of a chain of
// symbolic links, the path itself otherwise.
std::filesystem::path WrittenPath(std::filesystem::path path) {
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// A file in $TMPDIR (else /tmp) that has no name, so that it is gone however
// the process ends.
int UnnamedTempFile() {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string folder = tmpdir && *tmpdir ? tmpdir : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = folder + "/.quorvane-print-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(name.c_str());
    }
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a file in " + folder);
    return fd;
}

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
            Target = QFile::decodeName(
                WrittenPath(QFile::encodeName(printer.outputFileName()).toStdString()).c_str());
            const QFileInfo target(Target);
            QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") +
                                   target.fileName() + QStringLiteral(".XXXXXX"));
            partial.setAutoRemove(false);
            if (!partial.open())
                throw std::runtime_error("cannot write beside " + Target.toStdString());
            Partial = partial.fileName();
            Chosen = printer.outputFileName();
            printer.setOutputFileName(Partial);
            try {
                Writer.emplace(printer, Pages, monitor);
            } catch (...) {
                Restore();
                throw;
            }
        } else {
            Queue = printer.printerName();
            if (Queue.isEmpty())
                throw std::runtime_error("no printer chosen");
            Options = JobOptions(printer);
            Fd = UnnamedTempFile();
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
        // Abandoned unless ended: no partial PDF, and a queue's file is nameless.
        if (Writer) {
            if (!Partial.isEmpty())
                Printer.abort();
            Rows.reset();
            Writer.reset();
        }
        Restore();
        if (Fd >= 0)
            ::close(Fd);
    }

    // Back to the file the user chose, the partial one gone unless renamed.
    void Restore() {
        if (Partial.isEmpty())
            return;
        QFile::remove(Partial);
        Printer.setOutputFileName(Chosen);
        Partial.clear();
    }

    void FinishPdf() {
        const std::filesystem::path partial = QFile::encodeName(Partial).toStdString();
        const std::filesystem::path target = QFile::encodeName(Target).toStdString();
        std::error_code error;
        // A file replaced keeps its mode; a new one gets the umask's.
        const std::filesystem::file_status old = std::filesystem::status(target, error);
        std::filesystem::permissions(partial,
                                     std::filesystem::is_regular_file(old)
                                         ? old.permissions() & std::filesystem::perms::mask
                                         : CreatedFilePerms(),
                                     error);
        std::filesystem::rename(partial, target, error);
        Restore();
        if (error)
            throw std::system_error(error, "cannot name the PDF " + Target.toStdString());
    }

    void SendToQueue(PrintMonitor* monitor, QueueLibrary* queues) {
        if (monitor && monitor->Cancelled())
            throw PrintCancelled();
        QueueServer* server = queues ? queues->Server() : nullptr;
        if (!server)
            throw std::runtime_error("print queues cannot be used: " +
                                     (queues ? queues->Error() : std::string("no plugin")));
        if (::lseek(Fd, 0, SEEK_SET) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot read the document");
        const QStringList name = Queue.split(u'/');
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
    }

    void End(PrintMonitor* monitor, QueueLibrary* queues) {
        Rows.reset();
        Writer->Finish();
        Writer.reset();
        if (!Partial.isEmpty()) {
            // Ending a large PDF takes a while: a Cancel meanwhile still holds.
            if (monitor && monitor->Cancelled())
                throw PrintCancelled();
            FinishPdf();
            return;
        }
        File.close();
        Pdf.reset();
        SendToQueue(monitor, queues);
    }

    QPrinter& Printer;
    QPageRanges Pages;
    // To a PDF file.
    QString Chosen;  // the name the user chose
    QString Target;  // the file written there, a symbolic link followed
    QString Partial; // the file the PDF is written to meanwhile
    // To a queue.
    QString Queue;
    CupsOptions Options;
    int Fd = -1;
    QFile File;
    std::optional<QPdfWriter> Pdf;

    std::optional<PageWriter> Writer;
    std::optional<RowBreaker> Rows;
};

QtPrinter::QtPrinter(QPrinter& printer, QueueLibrary* queues)
    : m_printer(printer), m_queues(queues) {}

QtPrinter::~QtPrinter() = default;

void QtPrinter::SetOrientation(PageOrientation orientation) {
    m_printer.setPageOrientation(orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape);
}

PageOrientation QtPrinter::Orientation() const {
    return m_printer.pageLayout().orientation() == QPageLayout::Portrait
               ? PageOrientation::Portrait
               : PageOrientation::Landscape;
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
