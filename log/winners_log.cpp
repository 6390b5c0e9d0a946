#include "log/winners_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <locale.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvane {

namespace {

// How long an append waits for another copy of the program to finish its own
// (which holds the lock for one entry's write), and how many interruptions in
// a row it takes before giving up on a write.
constexpr long kFirstLockWaitNanoseconds = 50'000;
constexpr long kLongestLockWaitNanoseconds = 10'000'000;
constexpr long kLockPatienceNanoseconds = 1'000'000'000;
constexpr int kMaxInterruptions = 64;

void Report(const char* what, const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "quorvane: cannot %s %s: %s\n", what, path.c_str(), reason.c_str());
}

std::string Reason(int error) {
    // ELOOP from O_NOFOLLOW reads "Too many levels of symbolic links"; say what it means here.
    if (error == ELOOP)
        return "it is a symbolic link, which is not followed";
    // In English whatever the user's locale: standard error's lines are English
    // throughout, and the window says the reason in the user's language itself.
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return english ? ::strerror_l(error, english) : std::strerror(error);
}

void Report(const char* what, const std::string& path, int error) {
    Report(what, path, Reason(error));
}

// A folder removed while the program runs keeps its permissions but takes no files.
bool FolderWritable(int folder) {
    struct stat status {};
    return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0 &&
           ::fstat(folder, &status) == 0 && status.st_nlink > 0;
}

bool FileWritable(int folder) {
    // The link itself for a link: a link named print.txt blocks the log, it
    // does not send it elsewhere.
    return ::faccessat(folder, kWinnersLogName, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

// The errors by which a folder refuses a file: no permission, a read-only
// file system, or no such folder at all.
bool IsFolderRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT ||
           error == ENOTDIR;
}

// Creates the folder and its missing parents, private to the user as the base
// directory rules ask. Gives 0 or the reason it failed.
int MakeFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    const std::filesystem::path parent = folder.parent_path();
    if (parent == folder || parent.empty())
        return ENOENT;
    if (const int error = MakeFolder(parent))
        return error;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// A handle on the folder itself, through which its files are reached whatever
// its path comes to name later. Gives -1 with the reason in error.
int OpenFolder(const std::filesystem::path& folder, int& error) {
    const int fd = folder.empty() ? -1 : ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    error = fd >= 0 ? 0 : folder.empty() ? ENOENT : errno;
    return fd;
}

// The folder's print.txt; nothing for no folder, never a bare name that the
// working folder would resolve.
std::string LogPathIn(const std::filesystem::path& folder) {
    return folder.empty() ? std::string() : (folder / kWinnersLogName).native();
}

// The log's path for a message; its bare name when there is no folder for it.
std::string ShownPath(const std::filesystem::path& path) {
    return path.empty() ? std::string(kWinnersLogName) : path.native();
}

// Gives the descriptor, or -1 with the reason in error.
int OpenForAppending(int folder, int& error) {
    // O_APPEND puts each write at the end, wherever other copies left it;
    // O_NOFOLLOW refuses a planted link and O_NONBLOCK keeps a fifo of that
    // name from hanging the window.
    int fd;
    do
        fd = ::openat(folder, kWinnersLogName,
                      O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    error = fd < 0 ? errno : 0;
    return fd;
}

// Takes the log for this append alone: copies of the program sharing the file
// then neither write into each other's entries nor cut one off when taking a
// fragment back. The lock goes with the descriptor's close. Another copy holds
// it for one write, so a lock still held after the wait is no copy's; the
// append then goes on without it, as a lone write at the end is whole anyway.
void LockForAppending(int fd) {
    long waited = 0;
    for (long wait = kFirstLockWaitNanoseconds;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
            return; // locked, or a file system without locks
        if (waited >= kLockPatienceNanoseconds)
            return;
        const timespec pause{0, wait};
        ::nanosleep(&pause, nullptr);
        waited += wait;
        wait = std::min(2 * wait, kLongestLockWaitNanoseconds);
    }
}

// Puts the file back to the length it had before this append, so that no part
// of the entry stays; only when nothing else was written after it, which the
// lock keeps other copies of the program from doing. True when that worked.
bool TakeBack(int fd, off_t start, std::size_t written) {
    struct stat status {};
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (start < 0 || end != start + static_cast<off_t>(written) || ::fstat(fd, &status) != 0 ||
        status.st_size != end)
        return false;
    int result;
    do
        result = ::ftruncate(fd, start);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Writes the whole entry, going on after short writes and interruptions.
// Gives 0, or the reason the write that failed gave; the file then holds
// nothing of the entry unless a fragment could not be taken back, which
// fragment then gives the reason its size.
int WriteWhole(LogWriter& writer, int fd, const char* entry, std::size_t size,
               std::size_t& fragment) {
    std::size_t done = 0;
    off_t start = -1;
    int interruptions = 0;
    fragment = 0;
    while (done < size) {
        const ssize_t n = writer.Write(fd, entry + done, size - done);
        if (n > 0) {
            // Only a short first write needs to know where the entry began.
            if (done == 0 && static_cast<std::size_t>(n) < size)
                start = ::lseek(fd, 0, SEEK_CUR) - n;
            done += static_cast<std::size_t>(n);
            interruptions = 0;
            continue;
        }
        if (n < 0 && errno == EINTR && ++interruptions < kMaxInterruptions)
            continue;
        // A write that takes nothing and names no error makes no progress either.
        const int error = n < 0 ? errno : EIO;
        if (done > 0 && !TakeBack(fd, start, done))
            fragment = done;
        return error;
    }
    return 0;
}

// Empties the file in place, never through a link; true when that worked.
bool TruncateInPlace(int folder) {
    const int fd =
        ::openat(folder, kWinnersLogName, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 && ::close(fd) == 0;
}

// Deletes the folder's print.txt; a missing one is no error. Where the
// folder forbids the deletion, a writable log (kept beside a system-wide
// install) is at least emptied, so its entries still go. Gives what stays
// otherwise, unless it is an empty file: nothing of the log is left in that.
std::optional<RemovalFailure> RemoveIn(int folder, const std::string& path) {
    if (folder < 0)
        return {};
    // Flags 0: a folder named print.txt is never removed, and a link is
    // removed itself, never what it points to.
    if (::unlinkat(folder, kWinnersLogName, 0) == 0 || errno == ENOENT)
        return {};
    const int error = errno;
    // A read-only file system refuses before it looks for the file.
    struct stat status {};
    const bool found = ::fstatat(folder, kWinnersLogName, &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found && errno == ENOENT)
        return {};
    if (TruncateInPlace(folder) || (found && S_ISREG(status.st_mode) && status.st_size == 0))
        return {};
    Report("remove", path, error);
    return RemovalFailure{path, Reason(error), error};
}

class SystemLogWriter final : public LogWriter {
public:
    ssize_t Write(int fd, const char* data, std::size_t size) override {
        return ::write(fd, data, size);
    }
};

LogWriter& SystemWriter() {
    static SystemLogWriter writer;
    return writer;
}

} // namespace

std::string WinnersEntry(const GameSpec& game, const NumberBoard& board) {
    if (board.BoxCount() != game.BoxCount)
        return {};
    std::string entry(game.LogHeader);
    for (int i = 0; i < game.BoxCount; ++i) {
        if (i > 0)
            entry += ",  ";
        entry += board.GetBoxText(i);
    }
    return entry + "\r\n\r\n";
}

WinnersLog::WinnersLog(std::filesystem::path programFolder, std::filesystem::path userFolder)
    : WinnersLog(std::move(programFolder), std::move(userFolder), SystemWriter()) {}

WinnersLog::WinnersLog(std::filesystem::path programFolder, std::filesystem::path userFolder,
                       LogWriter& writer)
    : m_programFolder(std::move(programFolder)), m_userFolder(std::move(userFolder)),
      m_programLog(LogPathIn(m_programFolder)), m_userLog(LogPathIn(m_userFolder)),
      m_writer(writer) {
    m_programDir = OpenFolder(m_programFolder, m_programDirError);
    // The user's folder may not exist yet: the first entry kept there makes it.
    int ignored = 0;
    m_userDir = OpenFolder(m_userFolder, ignored);
}

WinnersLog::~WinnersLog() {
    for (const int fd : {m_programDir, m_userDir})
        if (fd >= 0)
            ::close(fd);
}

int WinnersLog::UserFolderDescriptor(bool create, int& error) {
    error = 0;
    if (m_userDir >= 0 || m_userFolder.empty())
        return m_userDir;
    m_userDir = OpenFolder(m_userFolder, error);
    if (m_userDir < 0 && error == ENOENT && create) {
        error = MakeFolder(m_userFolder);
        if (error == 0)
            m_userDir = OpenFolder(m_userFolder, error);
    }
    return m_userDir;
}

bool WinnersLog::InUserFolder() const {
    if (m_programDir < 0)
        return !m_userFolder.empty();
    return !m_userFolder.empty() && !FolderWritable(m_programDir) && !FileWritable(m_programDir);
}

std::filesystem::path WinnersLog::Path() const {
    if (InUserFolder())
        return m_userLog;
    return m_programLog;
}

std::optional<AppendFailure> WinnersLog::LastAppendFailure() const {
    return m_lastFailure;
}

void WinnersLog::Fail(const std::string& path, const std::string& reason, int error) {
    Report("append to", path, reason);
    m_lastFailure = AppendFailure{path, reason, error};
}

void WinnersLog::TellMove(Place to, const std::string& why) const {
    if (to == Place::UserFolder)
        std::fprintf(stderr,
                     "quorvane: cannot append to %s: %s; the winners log goes on in %s, and "
                     "Quit removes both\n",
                     m_programLog.c_str(), why.c_str(), m_userLog.c_str());
    else
        std::fprintf(stderr,
                     "quorvane: %s can be written again; the winners log goes on there, and Quit "
                     "removes %s too\n",
                     m_programLog.c_str(), m_userLog.c_str());
}

void WinnersLog::AppendWinnersLine(const GameSpec& game, const NumberBoard& board) {
    // The entry is whole before the file is opened: a board that is not the
    // game's, or that cannot be read, writes nothing, and the Generate command
    // still goes on to its lucky message.
    std::string entry;
    try {
        entry = WinnersEntry(game, board);
        if (entry.empty()) {
            const std::string reason = "the board has " + std::to_string(board.BoxCount()) +
                                       " boxes, " + std::string(game.Name) + " has " +
                                       std::to_string(game.BoxCount);
            Fail(ShownPath(Path()), reason);
            return;
        }
    } catch (const std::exception& error) {
        Fail(ShownPath(Path()), error.what());
        return;
    } catch (...) {
        Fail(ShownPath(Path()), "the board cannot be read");
        return;
    }

    if (m_programFolder.empty() && m_userFolder.empty()) {
        Fail(kWinnersLogName, "no folder to keep it in");
        return;
    }

    // Try the program folder first: it is where the log nearly always is, and
    // a successful open there answers the question without asking the folder.
    Place place = Place::ProgramFolder;
    const std::string* path = &m_programLog;
    int error = m_programDirError;
    int fd = m_programDir < 0 ? -1 : OpenForAppending(m_programDir, error);
    const int programError = error;
    if (fd < 0 && IsFolderRefusal(error) && InUserFolder()) {
        place = Place::UserFolder;
        path = &m_userLog;
        int folder = UserFolderDescriptor(true, error);
        fd = folder < 0 ? -1 : OpenForAppending(folder, error);
        if (fd < 0 && error == ENOENT && folder >= 0) {
            // The user's own folder removed meanwhile: made again, as on first use.
            ::close(m_userDir);
            m_userDir = -1;
            folder = UserFolderDescriptor(true, error);
            fd = folder < 0 ? -1 : OpenForAppending(folder, error);
        }
    }
    if (fd < 0) {
        Fail(*path, Reason(error), error);
        return;
    }

    // Success takes four calls: open, lock, write, close.
    LockForAppending(fd);
    std::size_t fragment = 0;
    error = WriteWhole(m_writer, fd, entry.data(), entry.size(), fragment);
    if (::close(fd) != 0 && error == 0) {
        // Some file systems tell only now that the bytes did not reach the disk.
        const int closeError = errno;
        Report("close", *path, closeError);
        m_lastFailure = AppendFailure{*path, Reason(closeError), closeError};
        return;
    }
    if (error != 0) {
        Fail(*path,
             fragment == 0 ? Reason(error)
                           : Reason(error) + "; " + std::to_string(fragment) +
                                 " bytes of the entry stay at the end of the file",
             error);
        return;
    }
    if (m_lastPlace != Place::None && m_lastPlace != place)
        TellMove(place, Reason(programError));
    m_lastPlace = place;
    m_lastFailure.reset();
}

std::vector<RemovalFailure> WinnersLog::RemoveWinnersLog() {
    // Both folders, wherever this run or an earlier one put entries.
    std::vector<RemovalFailure> failures;
    int ignored = 0;
    for (const auto& [folder, path] : {std::pair{m_programDir, &m_programLog},
                                       std::pair{UserFolderDescriptor(false, ignored), &m_userLog}})
        if (std::optional<RemovalFailure> failure = RemoveIn(folder, *path))
            failures.push_back(std::move(*failure));
    return failures;
}

} // namespace quorvane
