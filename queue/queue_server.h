#pragma once

// The print server's side of printing to a queue. It lives in a plugin of its
// own, libquorvane_queue.so, which the program opens only when it first needs
// the server, so that libcups and what it pulls in (TLS, Kerberos, Avahi) stay
// out of every run that never prints to a queue. Standard C++ only.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

// A print job's options, name and value, as the print server takes them.
using CupsOptions = std::vector<std::pair<std::string, std::string>>;

// One document on its way to a print queue as one job, sent on a thread of
// its own so that a stalled print server never holds the print: whoever waits
// for it may stop waiting, and a cancelled job's clean-up goes on without them.
class QueueJob {
public:
    virtual ~QueueJob() = default;
    // Whether the job has ended within `wait`: the server holds the whole job
    // and has it printed, or it failed, or (after Cancel) it was cancelled or
    // the cancel found it printed.
    virtual bool WaitDone(std::chrono::milliseconds wait) = 0;
    // The failure once done; empty when the server took the job.
    virtual std::string Error() = 0;
    // Stops sending and cancels the job if the server has made it: no
    // release is sent from then on.
    virtual void Cancel() = 0;
    // Once done after Cancel: the server had already printed the whole job.
    virtual bool CancelTooLate() = 0;
};

// The plugin's one object, which serves the process's life.
class QueueServer {
public:
    // Starts sending `fd`, a PDF document read from its start, which the job
    // then owns, to `queue` (its `instance` may be empty). A job held by us
    // until its document is whole is written to the job record until it has
    // been released or cancelled.
    virtual std::shared_ptr<QueueJob> StartJob(int fd, std::string queue, std::string instance,
                                               std::string title, CupsOptions options) = 0;
    // Whether the print server takes connections but does not answer a
    // trivial request within `wait`, asked on a thread of its own. One that
    // is not there at all (no socket, refused) is no wait, so not silent.
    virtual bool Silent(std::chrono::milliseconds wait) = 0;
    // Points the calling thread's libcups at no server at all (true), or
    // back at the usual one (false). libcups keeps its server per thread.
    virtual void UseNoServer(bool none) = 0;
    // Cancels the jobs the record names that are still held, jobs an earlier
    // run could not cancel before it ended; each server asked for a few
    // seconds at most.
    virtual void CancelRecordedJobs() = 0;

protected:
    ~QueueServer() = default;
};

// The plugin's entry point: the server object, keeping its job record in
// the file `record` (absolute; empty for none).
using QueueServerEntry = QueueServer* (*)(const char* record);
inline constexpr const char* kQueueServerEntry = "quorvane_queue_server";

} // namespace quorvane
