#pragma once

#include <string>
#include <vector>

namespace quorvane {

// The jobs we hold on a print server until their document is whole, kept in a
// small file of the user's state folder from the job's making to its release
// or cancel: what a run could not cancel before it ended, the next run does.
// Copies of the program share the file, each change under a lock on it.
class JobRecord {
public:
    struct Entry {
        std::string Server; // as libcups names it: a host or a socket's path
        int Port = 0;
        int Id = 0;
        int Process = 0; // the run that made it, which may still be sending it
        bool operator==(const Entry&) const = default;
    };

    // `path` absolute, its folder made when first needed; empty keeps nothing.
    explicit JobRecord(std::string path) : m_path(std::move(path)) {}

    void Add(const Entry& entry);
    void Remove(const Entry& entry);
    // What the file names, unreadable lines left out.
    std::vector<Entry> Entries() const;

private:
    // Reads the entries under the lock, lets `change` have them, writes them back.
    template <typename Change> void Rewrite(Change change) const;

    std::string m_path;
};

} // namespace quorvane
