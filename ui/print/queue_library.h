#pragma once

#include "queue/queue_server.h"
#include "ui/print/printer_plugin.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvane {

// The print server's plugin (queue/), opened on first use only, so that a run
// that never prints to a queue never has libcups in its process. It is never
// closed: a job's clean-up may go on in it while the program ends.
class QueueLibrary final : public PrintQueues {
public:
    // `candidates`: the plugin's absolute paths, tried in turn (never a name
    // for the loader to search); `record`: the file of the jobs we hold.
    QueueLibrary(std::vector<std::filesystem::path> candidates, std::filesystem::path record);
    // Waits for CancelLeftJobs' thread, a few seconds at most.
    ~QueueLibrary();
    QueueLibrary(const QueueLibrary&) = delete;
    QueueLibrary& operator=(const QueueLibrary&) = delete;

    // Opens the plugin on the first call, from any thread; nullptr where it
    // cannot be, and Error() then says why.
    QueueServer* Server() override;
    std::string Error() override;

    // On a thread of its own, cancels the jobs an earlier run left held;
    // opens the plugin only when the record names any.
    void CancelLeftJobs();

private:
    const std::vector<std::filesystem::path> m_candidates;
    const std::filesystem::path m_record;
    std::once_flag m_opened;
    QueueServer* m_server = nullptr;
    std::string m_error;
    std::thread m_cleanUp;
};

// Where the plugin lies: beside the program, as in the build tree, then in the
// installed library folder beside the program's.
std::vector<std::filesystem::path> InstalledQueueLibrary();
// $XDG_STATE_HOME/quorvane/queue-jobs (by default under ~/.local/state); empty
// where no absolute folder can be found.
std::filesystem::path QueueJobRecordFile();

} // namespace quorvane
