#pragma once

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
    // Whether the server holds the whole job, or it failed, within `wait`.
    virtual bool WaitDone(std::chrono::milliseconds wait) = 0;
    // The failure once done; empty when the server took the job.
    virtual std::string Error() = 0;
    // Stops sending and cancels the job if the server has made it.
    virtual void Cancel() = 0;
};

// Starts sending `fd`, a PDF document read from its start, which the job
// then owns, to `queue` (its `instance` may be empty) through libcups.
std::shared_ptr<QueueJob> StartCupsJob(int fd, std::string queue, std::string instance,
                                       std::string title, CupsOptions options);

} // namespace quorvane
