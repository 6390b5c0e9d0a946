/*
 * Sends one PDF to a CUPS queue as one job, on a detached thread that shares ownership of the job
 * with whoever started it. Send makes the job held, streams the document in blocks and then
 * releases it; once the job exists, a cancel or a failure leads to cancelling it over a fresh
 * connection. Cancel only sets a flag, which Send reads between steps and KeepWaiting reads while
 * the server is silent. The outcome passes back through m_done and m_error under the mutex, so
 * Error is meaningful only after WaitDone has returned true.
 */
#include "ui/print/cups_job.h"

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace quorvane {

namespace {

// How long the print server may leave a request unanswered before the job
// is given up, whether it is being sent or being cancelled.
constexpr std::chrono::seconds kServerPatience{30};

class CupsJob final : public QueueJob {
public:
    // Takes `fd`, the document, read from its start.
    CupsJob(int fd, std::string queue, std::string instance, std::string title, CupsOptions options)
        : m_fd(fd), m_queue(std::move(queue)), m_instance(std::move(instance)),
          m_title(std::move(title)), m_options(std::move(options)) {}
    ~CupsJob() override { ::close(m_fd); }
    CupsJob(const CupsJob&) = delete;
    CupsJob& operator=(const CupsJob&) = delete;

    // The thread's copy of the pointer keeps the job, and with it the open descriptor, alive until
    // Run returns, even if the starter drops its own at once.
    static void Start(const std::shared_ptr<CupsJob>& job) {
        std::thread([job] { job->Run(); }).detach();
    }

    // The result is m_done itself: a job already done gives true at once, and a wait of zero is a
    // poll.
    bool WaitDone(std::chrono::milliseconds wait) override {
        std::unique_lock lock(m_mutex);
        return m_doneChanged.wait_for(lock, wait, [this] { return m_done; });
    }
    std::string Error() override {
        const std::lock_guard lock(m_mutex);
        return m_error;
    }
    void Cancel() override { m_cancel = true; }

private:
    // Tells KeepWaiting what a cancel may cut short: a request in Asking is waited for even after
    // a cancel, one in Sending is dropped.
    enum class Phase { Asking, Sending };

    // Waiters must be told when Send throws too, so the exception becomes the error text. m_error
    // and m_done change under one lock, so whoever sees the job done also sees its outcome.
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
                // For example, "job-hold-until" set to "night" makes hold false: the job keeps
                // that hold and Release is skipped. With no such option, or with "no-hold", the
                // job is held here and released below.
                return o.first == "job-hold-until" && o.second != "no-hold";
            });
            if (hold)
                m_options.emplace_back("job-hold-until", "indefinite");
            std::vector<cups_option_t> options;
            // libcups gets pointers into the strings of m_options, which must therefore stay
            // unchanged until the job is made.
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
        // A nonzero id means the server has made the job. Left alone after a cancel or a failure,
        // it could stay in the queue, held.
        if (id != 0 && (m_cancel || !error.empty())) {
            // The connection may be part-way through a request: a new one.
            httpClose(http);
            // Back to Asking, since in Sending KeepWaiting would see the cancel and give up on the
            // very request that cancels the job. The 30 seconds also start anew.
            Restart(Phase::Asking);
            http = Connect();
            if (http && cupsCancelDestJob(http, dest, id) > IPP_STATUS_OK_EVENTS_COMPLETE &&
                error.empty())
                error = cupsLastErrorString();
        }
        cupsFreeDestInfo(info);
        cupsFreeDests(dest ? 1 : 0, dest);
        httpClose(http);
        // After a cancel the error is empty, whatever failed on the way, so a cancelled job is not
        // reported as a failed one.
        return m_cancel ? std::string() : error;
    }

    // An empty result means that the whole document was sent or that a cancel stopped it; Send
    // tells the two apart by m_cancel.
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
            // Each block the server accepts restarts the 30 seconds, so they limit its silence and
            // not the whole transfer. A document of 200 KiB goes as three blocks of 64 KiB and one
            // of 8, if each read returns all it can.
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
        // cupsDoRequest frees the request, and the reply is deleted unread, as cupsLastError holds
        // the outcome.
        ippDelete(cupsDoRequest(http, request, "/jobs/"));
        return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE
                   ? std::string("cannot release the job: ") + cupsLastErrorString()
                   : std::string();
    }

    http_t* Connect() {
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                    1, static_cast<int>(kServerPatience.count() * 1000), nullptr);
        // With a timeout of 0.2 seconds, KeepWaiting is asked about five times in each second of
        // silence, which is how soon a cancel cuts off a stalled send.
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
        // With the last Restart at 100 s, a call at 129 s gives 1 and one at 130 s gives 0.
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

} // namespace

std::shared_ptr<QueueJob> StartCupsJob(int fd, std::string queue, std::string instance,
                                       std::string title, CupsOptions options) {
    auto job = std::make_shared<CupsJob>(fd, std::move(queue), std::move(instance),
                                         std::move(title), std::move(options));
    // A separate step after construction, as the thread needs a shared_ptr to copy and the
    // constructor has none yet.
    CupsJob::Start(job);
    return job;
}

} // namespace quorvane
