/*
 * Opens the print queues' plugin once and hands out the QueueServer its entry point returns.
 * Server() does the opening, Error() goes through it first, and CancelLeftJobs() calls it from a
 * thread that the destructor joins, so the members that thread uses outlive it.
 */
#include "ui/print/queue_library.h"

#include "platform/program_folder.h"
#include "ui/print/plugin_library.h"

#include <system_error>
#include <utility>

namespace quorvane {

namespace {

constexpr const char* kPluginName = "libquorvane_queue.so";

} // namespace

QueueLibrary::QueueLibrary(std::vector<std::filesystem::path> candidates,
                           std::filesystem::path record)
    : m_candidates(std::move(candidates)), m_record(std::move(record)) {}

QueueLibrary::~QueueLibrary() {
    if (m_cleanUp.joinable())
        m_cleanUp.join();
}

QueueServer* QueueLibrary::Server() {
    // A failed opening uses up the flag too: later calls return the same nullptr and m_error stays
    // as first written.
    std::call_once(m_opened, [this] {
        const auto entry = reinterpret_cast<QueueServerEntry>(
            OpenPluginEntry(m_candidates, kQueueServerEntry, "print queues' plugin", m_error));
        if (entry)
            m_server = entry(m_record.c_str());
    });
    return m_server;
}

std::string QueueLibrary::Error() {
    Server();
    return m_error;
}

void QueueLibrary::CancelLeftJobs() {
    // Nearly every start finds no record: one look here, and no thread for it.
    std::error_code error;
    // Assigning over a joinable thread would terminate the program. A missing record sets `error`,
    // not a size of 0.
    if (m_cleanUp.joinable() || m_record.empty() ||
        std::filesystem::file_size(m_record, error) == 0 || error)
        return;
    m_cleanUp = std::thread([this] {
        if (QueueServer* server = Server())
            server->CancelRecordedJobs();
    });
}

std::vector<std::filesystem::path> InstalledQueueLibrary() {
    return InstalledPlugin(kPluginName);
}

std::filesystem::path QueueJobRecordFile() {
    const std::filesystem::path folder = UserStateFolder();
    return folder.empty() ? folder : folder / "queue-jobs";
}

} // namespace quorvane
