#include "ui/print/queue_library.h"

#include "platform/program_folder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include <dlfcn.h>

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
    std::call_once(m_opened, [this] {
        m_error = "no plugin " + std::string(kPluginName);
        for (const std::filesystem::path& path : m_candidates) {
            if (!path.is_absolute())
                continue;
            void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!library) {
                const char* why = ::dlerror();
                m_error = why ? why : "cannot open " + path.string();
                continue;
            }
            const auto entry =
                reinterpret_cast<QueueServerEntry>(::dlsym(library, kQueueServerEntry));
            if (!entry) {
                m_error = path.string() + " is not the print queues' plugin";
                continue;
            }
            m_server = entry(m_record.c_str());
            return;
        }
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
    if (m_cleanUp.joinable() || m_record.empty() ||
        std::filesystem::file_size(m_record, error) == 0 || error)
        return;
    m_cleanUp = std::thread([this] {
        if (QueueServer* server = Server())
            server->CancelRecordedJobs();
    });
}

std::vector<std::filesystem::path> InstalledQueueLibrary() {
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty())
        return {};
    return {folder / kPluginName,
            (folder / QUORVANE_QUEUE_LIBRARY_DIR / kPluginName).lexically_normal()};
}

std::filesystem::path QueueJobRecordFile() {
    const std::filesystem::path folder = UserStateFolder();
    return folder.empty() ? folder : folder / "queue-jobs";
}

} // namespace quorvane
