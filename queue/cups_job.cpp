// A print queue's jobs through libcups, and the plugin's entry point.
#include "queue/job_record.h"
#include "queue/queue_server.h"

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

#include <signal.h>
#include <unistd.h>

namespace quorvane {

namespace {

using Clock = std::chrono::steady_clock;

// How long the print server may stay silent, in a request or while it takes
// in the document, before we give up on it: a working server answers at once.
constexpr std::chrono::seconds kServerPatience{3};

// Asks for nothing that a working server needs a while to answer.
http_t* Connect(std::chrono::milliseconds wait) {
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        static_cast<int>(wait.count()), nullptr);
}

JobRecord::Entry RecordEntry(int id) {
    return {cupsServer(), ippPort(), id, static_cast<int>(::getpid())};
}

// Another run still going may yet be sending the job: its own to release or cancel.
bool OtherRunGoing(int process) {
    return process > 0 && process != ::getpid() && (::kill(process, 0) == 0 || errno == EPERM);
}

// A request to the job by its number, as the server's own tools make it.
ipp_t* JobRequest(ipp_op_t op, int id) {
    ipp_t* request = ippNewRequest(op);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Gives up on a silent server once `deadline` has passed.
int UntilDeadline(http_t*, void* data) {
    return Clock::now() < *static_cast<Clock::time_point*>(data) ? 1 : 0;
}

class CupsJob final : public QueueJob {
public:
    // Takes `fd`, the document, read from its start.
    CupsJob(JobRecord& record, int fd, std::string queue, std::string instance, std::string title,
            CupsOptions options)
        : m_record(record), m_fd(fd), m_queue(std::move(queue)), m_instance(std::move(instance)),
          m_title(std::move(title)), m_options(std::move(options)) {}
    ~CupsJob() override { ::close(m_fd); }
    CupsJob(const CupsJob&) = delete;
    CupsJob& operator=(const CupsJob&) = delete;

    static void Start(const std::shared_ptr<CupsJob>& job) {
        std::thread([job] { job->Run(); }).detach();
    }

    bool WaitDone(std::chrono::milliseconds wait) override {
        std::unique_lock lock(m_mutex);
        return m_doneChanged.wait_for(lock, wait, [this] { return m_done; });
    }
    std::string Error() override {
        const std::lock_guard lock(m_mutex);
        return m_error;
    }
    void Cancel() override { m_cancel = true; }
    bool CancelTooLate() override { return m_tooLate; }

private:
    // Making the job is awaited whatever Cancel says, as its answer names the
    // job that a cancel must then name; the rest stops at Cancel, but for the
    // cancel itself.
    enum class Phase { Asking, Making, Cancelling };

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

    // Ours, unless the printer dialog chose a hold of its own: the user's
    // hold stays, and we never release their job.
    bool HoldOurselves() {
        const bool theirs = std::any_of(m_options.begin(), m_options.end(), [](const auto& o) {
            return o.first == "job-hold-until" && o.second != "no-hold";
        });
        if (theirs)
            return false;
        std::erase_if(m_options, [](const auto& o) { return o.first == "job-hold-until"; });
        m_options.emplace_back("job-hold-until", "indefinite");
        return true;
    }

    std::string Send() {
        http_t* http = Open();
        if (!http)
            return "cannot connect";
        cups_dest_t* dest = cupsGetNamedDest(http, m_queue.c_str(),
                                             m_instance.empty() ? nullptr : m_instance.c_str());
        cups_dinfo_t* info = dest && !m_cancel ? cupsCopyDestInfo(http, dest) : nullptr;
        std::string error;
        int id = 0;
        bool released = false;
        if (!info && !m_cancel) {
            error = "no queue " + m_queue;
        } else if (!m_cancel) {
            // The job is held until the whole document is there and no one has
            // cancelled, so that not even a document the server already holds
            // prints after a cancel.
            const bool hold = HoldOurselves();
            std::vector<cups_option_t> options;
            for (auto& [name, value] : m_options)
                options.push_back({name.data(), value.data()});
            Restart(Phase::Making);
            if (cupsCreateDestJob(http, dest, info, &id, m_title.c_str(),
                                  static_cast<int>(options.size()),
                                  options.data()) > IPP_STATUS_OK_EVENTS_COMPLETE ||
                id == 0) {
                error = std::string("cannot make the job: ") + cupsLastErrorString();
                id = 0;
            } else {
                if (hold)
                    m_record.Add(RecordEntry(id));
                error = SendDocument(http, dest, info, id);
                // Cancel wins: from here on no release goes out.
                if (error.empty() && !m_cancel && hold) {
                    released = true;
                    error = Release(http, id);
                }
                if (hold && error.empty() && !m_cancel)
                    m_record.Remove(RecordEntry(id));
            }
        }
        if (id != 0 && (m_cancel || !error.empty()))
            CancelJob(http, dest, id, released, error);
        cupsFreeDestInfo(info);
        cupsFreeDests(dest ? 1 : 0, dest);
        httpClose(http);
        return m_cancel ? std::string() : error;
    }

    // On a new connection, as the old one may be part-way through a request.
    void CancelJob(http_t*& http, cups_dest_t* dest, int id, bool released, std::string& error) {
        httpClose(http);
        Restart(Phase::Cancelling);
        http = Open();
        if (!http)
            return; // the record keeps it for the next run
        const ipp_status_t status = cupsCancelDestJob(http, dest, id);
        if (status == IPP_STATUS_ERROR_NOT_POSSIBLE)
            m_tooLate = released; // already ended: printed, once released
        else if (status > IPP_STATUS_OK_EVENTS_COMPLETE && error.empty())
            error = cupsLastErrorString();
        // Unanswered, the record keeps it for the next run.
        if (status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && status != IPP_STATUS_ERROR_INTERNAL)
            m_record.Remove(RecordEntry(id));
    }

    std::string SendDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int id) {
        Restart(Phase::Asking);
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
            Restart(Phase::Asking);
        }
        if (cupsFinishDestDocument(http, dest, info) > IPP_STATUS_OK_EVENTS_COMPLETE)
            return m_cancel ? std::string()
                            : std::string("cannot end the document: ") + cupsLastErrorString();
        return {};
    }

    std::string Release(http_t* http, int id) {
        Restart(Phase::Asking);
        ippDelete(cupsDoRequest(http, JobRequest(IPP_OP_RELEASE_JOB, id), "/jobs/"));
        return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE
                   ? std::string("cannot release the job: ") + cupsLastErrorString()
                   : std::string();
    }

    http_t* Open() {
        http_t* http = Connect(kServerPatience);
        if (http)
            httpSetTimeout(http, 0.1, &CupsJob::KeepWaiting, this);
        return http;
    }

    void Restart(Phase phase) {
        m_phase = phase;
        m_since = Clock::now().time_since_epoch().count();
    }

    // libcups asks each time the server has been silent a while: 0 gives up.
    static int KeepWaiting(http_t*, void* data) {
        auto& job = *static_cast<CupsJob*>(data);
        if (job.m_cancel && job.m_phase == Phase::Asking)
            return 0;
        const auto since = Clock::time_point(Clock::duration(job.m_since.load()));
        return Clock::now() - since < kServerPatience ? 1 : 0;
    }

    JobRecord& m_record;
    const int m_fd;
    const std::string m_queue;
    const std::string m_instance;
    const std::string m_title;
    CupsOptions m_options;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_tooLate{false};
    std::atomic<Phase> m_phase{Phase::Asking};
    std::atomic<Clock::rep> m_since{Clock::now().time_since_epoch().count()};

    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    bool m_done = false;
    std::string m_error;
};

class CupsQueueServer final : public QueueServer {
public:
    explicit CupsQueueServer(std::string record) : m_record(std::move(record)) {}

    std::shared_ptr<QueueJob> StartJob(int fd, std::string queue, std::string instance,
                                       std::string title, CupsOptions options) override {
        auto job = std::make_shared<CupsJob>(m_record, fd, std::move(queue), std::move(instance),
                                             std::move(title), std::move(options));
        CupsJob::Start(job);
        return job;
    }

    bool Silent(std::chrono::milliseconds wait) override {
        struct Probe {
            std::mutex Mutex;
            std::condition_variable Changed;
            bool Done = false;
            bool Silent = false;
        };
        auto probe = std::make_shared<Probe>();
        // A thread of its own, left to end by itself should libcups outstay the wait.
        std::thread([probe, wait] {
            auto deadline = Clock::now() + wait;
            bool silent = false;
            if (http_t* http = Connect(wait)) {
                httpSetTimeout(http, 0.1, UntilDeadline, &deadline);
                ippDelete(cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
                silent = Clock::now() >= deadline;
                httpClose(http);
            } else {
                silent = Clock::now() >= deadline; // the connection itself timed out
            }
            const std::lock_guard lock(probe->Mutex);
            probe->Done = true;
            probe->Silent = silent;
            probe->Changed.notify_all();
        }).detach();
        std::unique_lock lock(probe->Mutex);
        return !probe->Changed.wait_for(lock, wait + std::chrono::milliseconds(200), [&] {
            return probe->Done;
        }) || probe->Silent;
    }

    void UseNoServer(bool none) override {
        // A socket that cannot exist: libcups fails at once and Qt offers PDF only.
        cupsSetServer(none ? "/dev/null/no-print-server" : nullptr);
    }

    void CancelRecordedJobs() override {
        // What is left past this waits for the run after.
        const auto end = Clock::now() + 2 * kServerPatience;
        for (const JobRecord::Entry& entry : m_record.Entries()) {
            if (Clock::now() >= end)
                break;
            if (OtherRunGoing(entry.Process))
                continue;
            http_t* http = httpConnect2(entry.Server.c_str(), entry.Port, nullptr, AF_UNSPEC,
                                        HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                        static_cast<int>(kServerPatience.count() * 1000), nullptr);
            if (!http)
                continue;
            auto deadline = Clock::now() + kServerPatience;
            httpSetTimeout(http, 0.1, UntilDeadline, &deadline);
            ipp_t* request = JobRequest(IPP_OP_GET_JOB_ATTRIBUTES, entry.Id);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         nullptr, "job-state");
            ipp_t* answer = cupsDoRequest(http, request, "/jobs/");
            ipp_attribute_t* state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
            const bool answered = answer && Clock::now() < deadline;
            // Only a job still held by us: one the user released meanwhile prints.
            if (state && ippGetInteger(state, 0) == IPP_JSTATE_HELD) {
                deadline = Clock::now() + kServerPatience;
                ippDelete(cupsDoRequest(http, JobRequest(IPP_OP_CANCEL_JOB, entry.Id), "/jobs/"));
            }
            ippDelete(answer);
            httpClose(http);
            if (answered)
                m_record.Remove(entry);
        }
    }

private:
    JobRecord m_record;
};

} // namespace

} // namespace quorvane

// Made once and kept for the process's life: detached jobs may outlive any caller.
extern "C" __attribute__((visibility("default"))) quorvane::QueueServer*
quorvane_queue_server(const char* record) {
    static auto* server = new quorvane::CupsQueueServer(record ? record : "");
    return server;
}
