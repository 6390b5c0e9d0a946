/*
 * Keeps a small text file of print jobs, one tab-separated line per job, that several processes
 * may change at once. A change opens the file, takes an exclusive lock, parses the whole text into
 * entries, edits them in memory and writes the text back before closing. Reading takes the same
 * path under a shared lock and writes nothing. No entries are cached between calls, so each call
 * sees what other processes have written.
 */
#include "queue/job_record.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// A record that grew past this is not ours to believe.
constexpr std::size_t kMaxRecord = 64 * 1024;

std::vector<JobRecord::Entry> Parse(std::string_view text) {
    std::vector<JobRecord::Entry> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // server TAB port TAB id TAB process
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        const std::size_t third = line.find('\t', second + 1);
        // A failed find makes the next search start again at 0, so a later position means nothing
        // unless the earlier ones were found; hence all three are checked. For
        // "host\t631\t42\t900" the tabs are at 4, 8 and 11.
        if (first == 0 || first == std::string_view::npos || second == std::string_view::npos ||
            third == std::string_view::npos)
            continue;
        JobRecord::Entry entry{std::string(line.substr(0, first))};
        // The number between the tab at `from` and the one at `to` (or the line's end).
        const auto number = [&](std::size_t from, std::size_t to, int& value) {
            const char* last =
                to == std::string_view::npos ? line.data() + line.size() : line.data() + to;
            return std::from_chars(line.data() + from + 1, last, value).ec == std::errc();
        };
        if (number(first, second, entry.Port) && number(second, third, entry.Id) &&
            number(third, std::string_view::npos, entry.Process) && entry.Id > 0)
            entries.push_back(entry);
    }
    return entries;
}

std::string Text(const std::vector<JobRecord::Entry>& entries) {
    std::string text;
    for (const JobRecord::Entry& entry : entries)
        text += entry.Server + '\t' + std::to_string(entry.Port) + '\t' + std::to_string(entry.Id) +
                '\t' + std::to_string(entry.Process) + '\n';
    return text;
}

std::string ReadAll(int fd) {
    std::string text(kMaxRecord, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        // One read may return less than was asked for, so reading goes on from the offset reached
        // until the end of the file or the size limit.
        const ssize_t n =
            ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

// Only a regular file of ours is a record.
bool IsRecord(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

template <typename Change> void JobRecord::Rewrite(Change change) const {
    if (m_path.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    // There is no O_TRUNC, as that would empty the file before the lock is held, perhaps while
    // another process is reading it. O_NONBLOCK keeps a FIFO at this path from stalling the open;
    // IsRecord then turns it away.
    const int fd =
        ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return;
    if (IsRecord(fd) && ::flock(fd, LOCK_EX) == 0) {
        std::vector<Entry> entries = Parse(ReadAll(fd));
        change(entries);
        const std::string text = Text(entries);
        // Emptied first, so that a shorter text leaves no tail of the old one behind it.
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
        }
    }
    ::close(fd);
}

void JobRecord::Add(const Entry& entry) {
    Rewrite([&](std::vector<Entry>& entries) { entries.push_back(entry); });
}

void JobRecord::Remove(const Entry& entry) {
    // Entries match on all four fields, so the same job number recorded by another process stays,
    // while exact duplicates go together.
    Rewrite([&](std::vector<Entry>& entries) { std::erase(entries, entry); });
}

std::vector<JobRecord::Entry> JobRecord::Entries() const {
    if (m_path.empty())
        return {};
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    std::vector<Entry> entries;
    // Readers can share this lock, but wait while a Rewrite holds its exclusive one, so they don't
    // see the file between its emptying and its writing.
    if (IsRecord(fd) && ::flock(fd, LOCK_SH) == 0)
        entries = Parse(ReadAll(fd));
    ::close(fd);
    return entries;
}

} // namespace quorvane
