#include "winners_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

void Report(const char* what, const std::filesystem::path& path, int error) {
    // ELOOP from O_NOFOLLOW reads "Too many levels of symbolic links"; say what it means here.
    const char* reason =
        error == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(error);
    std::fprintf(stderr, "quorvane: cannot %s %s: %s\n", what, path.c_str(), reason);
}

bool FolderWritable(const std::filesystem::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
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

int OpenForAppending(const std::filesystem::path& path) {
    // O_APPEND makes the single write land whole at the end even with other
    // copies of the program appending; O_NOFOLLOW refuses a planted link and
    // O_NONBLOCK keeps a fifo of that name from hanging the window.
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0666);
}

} // namespace

std::string WinnersEntry(const GameSpec& game, const NumberBoard& board) {
    std::string entry(game.LogHeader);
    for (int i = 0; i < game.BoxCount; ++i) {
        if (i > 0)
            entry += ",  ";
        entry += board.GetBoxText(i);
    }
    entry += "\r\n\r\n";
    return entry;
}

WinnersLog::WinnersLog(std::filesystem::path programFolder, std::filesystem::path userFolder)
    : m_programFolder(std::move(programFolder)), m_userFolder(std::move(userFolder)) {}

std::filesystem::path WinnersLog::Folder() const {
    if (!m_programFolder.empty() && FolderWritable(m_programFolder))
        return m_programFolder;
    if (!m_userFolder.empty())
        return m_userFolder;
    return m_programFolder;
}

std::filesystem::path WinnersLog::Path() const {
    const std::filesystem::path folder = Folder();
    // Never a bare "print.txt", which would land in the working folder.
    return folder.empty() ? std::filesystem::path() : folder / kWinnersLogName;
}

void WinnersLog::AppendWinnersLine(const GameSpec& game, const NumberBoard& board) {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) {
        std::fprintf(stderr, "quorvane: cannot append to %s: no folder to keep it in\n",
                     kWinnersLogName);
        return;
    }
    const std::filesystem::path path = folder / kWinnersLogName;
    const std::string entry = WinnersEntry(game, board);

    int fd = OpenForAppending(path);
    int error = errno;
    if (fd < 0 && error == ENOENT && folder == m_userFolder) {
        // The first entry kept in the user's folder creates that folder.
        error = MakeFolder(folder);
        if (error == 0) {
            fd = OpenForAppending(path);
            error = errno;
        }
    }
    if (fd < 0) {
        Report("append to", path, error);
        return;
    }
    const ssize_t written = ::write(fd, entry.data(), entry.size());
    if (written != static_cast<ssize_t>(entry.size()))
        Report("append to", path, written < 0 ? errno : ENOSPC);
    if (::close(fd) != 0)
        Report("close", path, errno);
}

void WinnersLog::RemoveWinnersLog() {
    const std::filesystem::path path = Path();
    if (path.empty())
        return;
    // unlink removes a link itself, never what it points to.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Report("remove", path, errno);
}

} // namespace quorvane
