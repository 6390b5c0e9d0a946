#include "winners_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace quorvane {

namespace {

void Report(const char* what, const std::filesystem::path& path, int error) {
    std::fprintf(stderr, "quorvane: cannot %s %s: %s\n", what, path.c_str(), std::strerror(error));
}

bool FolderWritable(const std::filesystem::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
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

std::filesystem::path WinnersLog::Path() const {
    if (FolderWritable(m_programFolder) || m_userFolder.empty())
        return m_programFolder / kWinnersLogName;
    return m_userFolder / kWinnersLogName;
}

void WinnersLog::AppendWinnersLine(const GameSpec& game, const NumberBoard& board) {
    const std::filesystem::path path = Path();
    if (path.parent_path() == m_userFolder) {
        std::error_code ignored; // a failure shows up at the open below
        std::filesystem::create_directories(m_userFolder, ignored);
    }
    const std::string entry = WinnersEntry(game, board);

    // O_APPEND makes the single write land whole at the end even with other
    // copies of the program appending; O_NOFOLLOW refuses a planted link and
    // O_NONBLOCK keeps a fifo of that name from hanging the window.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        Report("append to", path, errno);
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
    // unlink removes a link itself, never what it points to.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Report("remove", path, errno);
}

} // namespace quorvane
