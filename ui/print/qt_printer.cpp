#include "ui/print/qt_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

constexpr qreal kFontPoints = 10;
// How long the print server may leave a request unanswered before the job
// is given up, whether it is being sent or being cancelled.
constexpr std::chrono::seconds kServerPatience{30};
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

using CupsOptions = std::vector<std::pair<std::string, std::string>>;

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

// One document sent to a print queue as one job, on a thread of its own so
// that a stalled print server never holds the print: whoever waits for it
// may stop waiting, and a cancelled job's clean-up goes on without them,
// within kServerPatience of silence from the server.
class CupsJob {
public:
    // Takes `fd`, the document, read from its start.
    CupsJob(int fd, std::string queue, std::string instance, std::string title, CupsOptions options)
        : m_fd(fd), m_queue(std::move(queue)), m_instance(std::move(instance)),
          m_title(std::move(title)), m_options(std::move(options)) {}
    ~CupsJob() { ::close(m_fd); }
    CupsJob(const CupsJob&) = delete;
    CupsJob& operator=(const CupsJob&) = delete;

    static void Start(const std::shared_ptr<CupsJob>& job) {
        std::thread([job] { job->Run(); }).detach();
    }

    // Whether the server holds the whole job, or it failed, within `wait`.
    bool WaitDone(std::chrono::milliseconds wait) {
        std::unique_lock lock(m_mutex);
        return m_doneChanged.wait_for(lock, wait, [this] { return m_done; });
    }
    // The failure once done; empty when the server took the job.
    std::string Error() {
        const std::lock_guard lock(m_mutex);
        return m_error;
    }
    // Stops sending and cancels the job if the server has made it.
    void Cancel() { m_cancel = true; }

private:
    enum class Phase { Asking, Sending };

    void Run() noexcept {
        std::string error;
        try {
            error = Send();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        const std::lock_guard lock(m_mutex);
        m_error = error.empty() ? error : "the print server: " + error;
        m_done = true;
        m_doneChanged.notify_all();
    }

    std::string Send() {
        http_t* http = Connect();
        if (!http)
            return "cannot connect";
        cups_dest_t* dest = cupsGetNamedDest(http, m_queue.c_str(),
                                             m_instance.empty() ? nullptr : m_instance.c_str());
        cups_dinfo_t* info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
        std::string error;
        int id = 0;
        if (!info) {
            error = "no queue " + m_queue;
        } else if (!m_cancel) {
            // The job is held until the whole document is there and no one has
            // cancelled, so that not even a document the server already holds
            // prints after a cancel; unless the dialog chose a hold of its own.
            const bool hold = std::none_of(m_options.begin(), m_options.end(), [](const auto& o) {
                return o.first == "job-hold-until" && o.second != "no-hold";
            });
            if (hold)
                m_options.emplace_back("job-hold-until", "indefinite");
            std::vector<cups_option_t> options;
            for (auto& [name, value] : m_options)
                options.push_back({name.data(), value.data()});
            // Whatever Cancel says meanwhile, the answer is awaited: it names
            // the job that a cancel must then name.
            if (cupsCreateDestJob(http, dest, info, &id, m_title.c_str(),
                                  static_cast<int>(options.size()),
                                  options.data()) > IPP_STATUS_OK_EVENTS_COMPLETE ||
                id == 0) {
                error = std::string("cannot make the job: ") + cupsLastErrorString();
                id = 0;
            } else {
                error = SendDocument(http, dest, info, id);
                if (error.empty() && !m_cancel && hold)
                    error = Release(http, id);
            }
        }
        if (id != 0 && (m_cancel || !error.empty())) {
            // The connection may be part-way through a request: a new one.
            httpClose(http);
            Restart(Phase::Asking);
            http = Connect();
            if (http && cupsCancelDestJob(http, dest, id) > IPP_STATUS_OK_EVENTS_COMPLETE &&
                error.empty())
                error = cupsLastErrorString();
        }
        cupsFreeDestInfo(info);
        cupsFreeDests(dest ? 1 : 0, dest);
        httpClose(http);
        return m_cancel ? std::string() : error;
    }

    std::string SendDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int id) {
        Restart(Phase::Sending);
        if (cupsStartDestDocument(http, dest, info, id, m_title.c_str(), CUPS_FORMAT_PDF, 0,
                                  nullptr, 1) != HTTP_STATUS_CONTINUE)
            return std::string("cannot start the document: ") + cupsLastErrorString();
        std::vector<char> block(64 * 1024);
        for (;;) {
            if (m_cancel)
                return {};
            const ssize_t got = ::read(m_fd, block.data(), block.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::string("cannot read the document: ") + std::strerror(errno);
            if (got == 0)
                break;
            if (cupsWriteRequestData(http, block.data(), static_cast<std::size_t>(got)) !=
                HTTP_STATUS_CONTINUE)
                return std::string("cannot send the document: ") + cupsLastErrorString();
            Restart(Phase::Sending);
        }
        if (cupsFinishDestDocument(http, dest, info) > IPP_STATUS_OK_EVENTS_COMPLETE)
            return std::string("cannot end the document: ") + cupsLastErrorString();
        return {};
    }

    std::string Release(http_t* http, int id) {
        Restart(Phase::Asking);
        ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                         "/jobs/%d", id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippDelete(cupsDoRequest(http, request, "/jobs/"));
        return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE
                   ? std::string("cannot release the job: ") + cupsLastErrorString()
                   : std::string();
    }

    http_t* Connect() {
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                    1, static_cast<int>(kServerPatience.count() * 1000), nullptr);
        if (http)
            httpSetTimeout(http, 0.2, &CupsJob::KeepWaiting, this);
        return http;
    }

    void Restart(Phase phase) {
        m_phase = phase;
        m_since = std::chrono::steady_clock::now().time_since_epoch().count();
    }

    // libcups asks each time the server has been silent a while: 0 gives up.
    static int KeepWaiting(http_t*, void* data) {
        auto& job = *static_cast<CupsJob*>(data);
        if (job.m_cancel && job.m_phase == Phase::Sending)
            return 0;
        const auto since = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(job.m_since.load()));
        return std::chrono::steady_clock::now() - since < kServerPatience ? 1 : 0;
    }

    const int m_fd;
    const std::string m_queue;
    const std::string m_instance;
    const std::string m_title;
    CupsOptions m_options;
    std::atomic<bool> m_cancel{false};
    std::atomic<Phase> m_phase{Phase::Asking};
    std::atomic<std::chrono::steady_clock::rep> m_since{
        std::chrono::steady_clock::now().time_since_epoch().count()};

    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    bool m_done = false;
    std::string m_error;
};

// Paints lines one below the other onto a paged device, one document.
class PageWriter {
public:
    PageWriter(QPagedPaintDevice& device, QPageRanges pages, PrintMonitor* monitor)
        : m_device(device), m_monitor(monitor), m_pages(std::move(pages)) {
        if (!m_painter.begin(&device))
            throw std::runtime_error("cannot start the document");
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::Monospace);
        font.setPointSizeF(kFontPoints);
        m_painter.setFont(font);
        const QFontMetricsF metrics = Metrics();
        m_lineHeight = metrics.lineSpacing();
        m_ascent = metrics.ascent();
        m_pageHeight = device.height();
    }
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    ~PageWriter() {
        if (m_painter.isActive())
            m_painter.end();
    }

    void Line(const QString& text) {
        if (m_monitor && m_monitor->Cancelled())
            throw PrintCancelled();
        // At least one line on every page, however small the page.
        if (m_y > 0 && m_y + m_lineHeight > m_pageHeight) {
            ++m_page;
            m_y = 0;
        }
        if (Wanted(m_page)) {
            if (m_paintedPage != m_page) {
                if (m_paintedPage != 0 && !m_device.newPage())
                    throw std::runtime_error("cannot start a new page");
                m_paintedPage = m_page;
                if (m_monitor)
                    m_monitor->Pages.fetch_add(1, std::memory_order_relaxed);
            }
            // Left to right as stored: Qt 6.4 reorders on every drawText path,
            // TextForceLeftToRight too, but not after a LEFT-TO-RIGHT OVERRIDE,
            // which the line cannot end (its direction controls come as text).
            if (!text.isEmpty())
                m_painter.drawText(QPointF(0, m_y + m_ascent), QChar(0x202D) + text);
        }
        m_y += m_lineHeight;
    }

    void Finish() {
        if (!m_painter.end())
            throw std::runtime_error("cannot end the document");
    }

    QFontMetricsF Metrics() const { return QFontMetricsF(m_painter.font(), &m_device); }
    qreal PageWidth() const { return m_device.width(); }

private:
    bool Wanted(int page) const { return m_pages.isEmpty() || m_pages.contains(page); }

    QPagedPaintDevice& m_device;
    PrintMonitor* m_monitor;
    QPageRanges m_pages; // empty: every page
    QPainter m_painter;
    qreal m_lineHeight = 0;
    qreal m_ascent = 0;
    qreal m_pageHeight = 0;
    qreal m_y = 0;
    int m_page = 1;
    int m_paintedPage = 0;
};

// Breaks each file line into printed rows no wider than the page: after a
// space near the right edge where there is one, else at the edge itself.
// Text comes in and leaves as rows, a few rows' worth at a time, so a line of
// any length takes no more memory than a short one.
class RowBreaker {
public:
    explicit RowBreaker(PageWriter& writer)
        : m_writer(writer), m_metrics(writer.Metrics()), m_width(writer.PageWidth()),
          m_maxWidth(m_metrics.maxWidth()),
          m_guess(m_maxWidth > 0
                      ? std::max<qsizetype>(1, static_cast<qsizetype>(m_width / m_maxWidth))
                      : 1),
          m_maxRow(std::max<qsizetype>(64, 4 * m_guess)) {}

    void Add(QStringView text) {
        while (!text.isEmpty()) {
            const qsizetype take = std::min(text.size(), m_maxRow);
            m_pending += text.first(take);
            text = text.sliced(take);
            while (BreakRow()) {
            }
        }
    }

    // The line's last row, an empty one for an empty line.
    void EndLine() {
        while (BreakRow()) {
        }
        m_writer.Line(m_pending);
        m_pending.clear();
    }

private:
    // Prints one row off the front when what is pending needs more than one.
    bool BreakRow() {
        const qsizetype size = m_pending.size();
        const qsizetype fit = LongestFit(std::min(size, m_maxRow));
        if (fit == size)
            return false;
        qsizetype row = std::max<qsizetype>(fit, 1); // a glyph wider than the page still goes
        if (row < size && m_pending[row - 1].isHighSurrogate() && m_pending[row].isLowSurrogate())
            row += row > 1 ? -1 : 1;
        for (qsizetype i = std::min(row, size - 1); i > 0 && i >= row - row / 5; --i) {
            if (m_pending[i] == u' ') {
                // The row ends after the spaces there, which hang past the edge unseen.
                row = i + 1;
                while (row < size && row < m_maxRow && m_pending[row] == u' ')
                    ++row;
                break;
            }
        }
        if (row >= size)
            return false; // all of it may yet be the line's last row
        m_writer.Line(m_pending.first(row));
        m_pending.remove(0, row);
        return true;
    }

    // How many characters from the front fit in a row, up to `limit`:
    // galloping from the page's width in the font's widest character, then
    // halving, so that a fixed-pitch font needs about one measure per row.
    qsizetype LongestFit(qsizetype limit) const {
        qsizetype fits = 0;            // known to fit
        qsizetype tooMany = limit + 1; // known not to fit
        qsizetype probe = std::min(limit, m_guess);
        for (qsizetype step = 1; fits < limit; step *= 2) {
            if (!Fits(probe)) {
                tooMany = probe;
                break;
            }
            fits = probe;
            probe = std::min(limit, fits + step);
        }
        while (tooMany - fits > 1) {
            const qsizetype middle = fits + (tooMany - fits) / 2;
            (Fits(middle) ? fits : tooMany) = middle;
        }
        return fits;
    }

    bool Fits(qsizetype count) const {
        const QStringView front = QStringView(m_pending).first(count);
        const bool ascii =
            std::all_of(front.begin(), front.end(), [](QChar c) { return c.unicode() < 0x7F; });
        if (ascii && m_asciiPitch > 0)
            return count * m_asciiPitch <= m_width;
        // Text from the font itself is no wider than its widest character each.
        if (ascii && m_maxWidth > 0 && count * m_maxWidth <= m_width)
            return true;
        return m_metrics.horizontalAdvance(front.toString()) <= m_width;
    }

    // The advance of every ASCII character when the font gives them all the
    // same, as a fixed-pitch font does; 0 otherwise. Measuring text costs
    // about as much as painting it, and this spares it for plain text.
    static qreal AsciiPitch(const QFontMetricsF& metrics) {
        QString ascii;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            ascii += QChar(c);
        const qreal pitch = metrics.horizontalAdvance(QStringLiteral("M"));
        const qreal all = metrics.horizontalAdvance(ascii);
        return std::abs(all - pitch * ascii.size()) < pitch / 100 ? all / ascii.size() : 0;
    }

    PageWriter& m_writer;
    QFontMetricsF m_metrics;
    qreal m_width;
    qreal m_maxWidth;
    qreal m_asciiPitch = AsciiPitch(m_metrics);
    qsizetype m_guess; // characters of the widest kind that fit in a row
    qsizetype m_maxRow;
    QString m_pending; // the current line's text not yet printed
};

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

    void SendToQueue(PrintMonitor* monitor) {
        if (monitor && monitor->Cancelled())
            throw PrintCancelled();
        if (::lseek(Fd, 0, SEEK_SET) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot read the document");
        const QStringList name = Queue.split(u'/');
        auto job = std::make_shared<CupsJob>(std::exchange(Fd, -1), name.value(0).toStdString(),
                                             name.value(1).toStdString(),
                                             Printer.docName().toStdString(), std::move(Options));
        CupsJob::Start(job);
        while (!job->WaitDone(std::chrono::milliseconds(20))) {
            if (monitor && monitor->Cancelled()) {
                job->Cancel(); // its clean-up goes on without us
                throw PrintCancelled();
            }
        }
        if (const std::string error = job->Error(); !error.empty())
            throw std::runtime_error(error);
    }

    void End(PrintMonitor* monitor) {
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
        SendToQueue(monitor);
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

QtPrinter::QtPrinter(QPrinter& printer) : m_printer(printer) {}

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
    document->End(m_monitor);
}

void QtPrinter::AbortDoc() noexcept {
    m_document.reset();
}

} // namespace quorvane
