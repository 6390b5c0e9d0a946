#include "log/winners_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

void Report(const char* what, const std::string& path, const char* reason) {
    std::fprintf(stderr, "quorvane: cannot %s %s: %s\n", what, path.c_str(), reason);
}

void Report(const char* what, const std::string& path, int error) {
    // ELOOP from O_NOFOLLOW reads "Too many levels of symbolic links"; say what it means here.
    Report(what, path,
           error == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(error));
}

bool FolderWritable(const std::filesystem::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool FileWritable(const std::string& file) {
    // The link itself for a link: a link named print.txt blocks the log, it
    // does not send it elsewhere.
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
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
int OpenForAppending(const std::string& path, int& error) {
    // O_APPEND makes the single write land whole at the end even with other
    // copies of the program appending; O_NOFOLLOW refuses a planted link and
    // O_NONBLOCK keeps a fifo of that name from hanging the window.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    error = fd < 0 ? errno : 0;
    return fd;
}

// Empties the file in place, never through a link; true when that worked.
bool TruncateInPlace(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 && ::close(fd) == 0;
}

} // namespace

void WinnersEntryText::AppendLong(std::string_view text) {
    // Past the room on the stack: everything so far and from now on in m_long.
    if (m_long.empty())
        m_long.assign(m_short, m_size);
    m_long += text;
}

void WinnersEntryInto(const GameSpec& game, const NumberBoard& board, WinnersEntryText& entry) {
    if (board.BoxCount() != game.BoxCount)
        return;
    entry.Append(game.LogHeader);
    for (int i = 0; i < game.BoxCount; ++i) {
        if (i > 0)
            entry.Append(",  ");
        entry.Append(board.GetBoxText(i));
    }
    entry.Append("\r\n\r\n");
}

std::string WinnersEntry(const GameSpec& game, const NumberBoard& board) {
    WinnersEntryText entry;
    WinnersEntryInto(game, board, entry);
    return {entry.data(), entry.size()};
}

WinnersLog::WinnersLog(std::filesystem::path programFolder, std::filesystem::path userFolder)
    : m_programFolder(std::move(programFolder)), m_userFolder(std::move(userFolder)),
      m_programLog(LogPathIn(m_programFolder)), m_userLog(LogPathIn(m_userFolder)) {}

bool WinnersLog::InUserFolder() const {
    if (m_programFolder.empty())
        return !m_userFolder.empty();
    return !m_userFolder.empty() && !FolderWritable(m_programFolder) && !FileWritable(m_programLog);
}

std::filesystem::path WinnersLog::Path() const {
    if (InUserFolder())
        return m_userLog;
    return m_programLog;
}

void WinnersLog::AppendWinnersLine(const GameSpec& game, const NumberBoard& board) {
    // The entry is whole before the file is opened: a board that is not the
    // game's, or that cannot be read, writes nothing, and the Generate command
    // still goes on to its lucky message.
    WinnersEntryText entry;
    try {
        WinnersEntryInto(game, board, entry);
        if (entry.empty()) {
            const std::string reason = "the board has " + std::to_string(board.BoxCount()) +
                                       " boxes, " + std::string(game.Name) + " has " +
                                       std::to_string(game.BoxCount);
            Report("append to", ShownPath(Path()), reason.c_str());
            return;
        }
    } catch (const std::exception& error) {
        Report("append to", ShownPath(Path()), error.what());
        return;
    } catch (...) {
        Report("append to", ShownPath(Path()), "the board cannot be read");
        return;
    }

    // Try the program folder first: it is where the log nearly always is, and
    // a successful open there answers the question without asking the folder.
    const std::string* path = &m_programLog;
    int error = ENOENT;
    int fd = m_programFolder.empty() ? -1 : OpenForAppending(*path, error);
    if (fd < 0 && IsFolderRefusal(error) && InUserFolder()) {
        path = &m_userLog;
        fd = OpenForAppending(*path, error);
        if (fd < 0 && error == ENOENT) {
            // The first entry kept in the user's folder creates that folder.
            error = MakeFolder(m_userFolder);
            if (error == 0)
                fd = OpenForAppending(*path, error);
        }
    }
    if (fd < 0) {
        if (m_programFolder.empty() && m_userFolder.empty())
            std::fprintf(stderr, "quorvane: cannot append to %s: no folder to keep it in\n",
                         kWinnersLogName);
        else
            Report("append to", *path, error);
        return;
    }
    const ssize_t written = ::write(fd, entry.data(), entry.size());
    if (written != static_cast<ssize_t>(entry.size()))
        Report("append to", *path, written < 0 ? errno : ENOSPC);
    if (::close(fd) != 0)
        Report("close", *path, errno);
}

void WinnersLog::RemoveWinnersLog() {
    // unlink removes a link itself, never what it points to.
    if (!m_programFolder.empty()) {
        if (::unlink(m_programLog.c_str()) == 0)
            return;
        const int error = errno;
        if (!IsFolderRefusal(error) || !InUserFolder()) {
            // A writable log in a folder that refuses the deletion (kept beside a
            // system-wide install) is at least emptied, so its entries still go.
            if (error != ENOENT && !TruncateInPlace(m_programLog))
                Report("remove", m_programLog, error);
            return;
        }
    }
    if (m_userFolder.empty())
        return;
    if (::unlink(m_userLog.c_str()) != 0 && errno != ENOENT)
        Report("remove", m_userLog, errno);
}

} // namespace quorvane
