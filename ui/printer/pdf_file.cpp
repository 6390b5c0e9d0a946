#include "ui/printer/pdf_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// Enough to keep the system calls few against the PDF engine's many small writes.
constexpr std::size_t kBufferBytes = 64 * 1024;

// The permissions a file made with open(2)'s usual 0666 would get here.
mode_t CreatedFileMode() {
    unsigned mask = 022;
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return 0666 & ~static_cast<mode_t>(mask);
}

// Where writing to `path` would land: the final target of a chain of
// symbolic links, each relative one read from its link's folder; the path
// itself otherwise.
std::filesystem::path WrittenPath(std::filesystem::path path) {
    std::error_code error;
    path = std::filesystem::absolute(path, error);
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Whether open(2) failed for want of O_TMPFILE in the file system or kernel.
bool NoNamelessFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A hidden name beside the target for the finished file's last step.
std::filesystem::path HiddenName(const std::filesystem::path& target) {
    const quint32 random = QRandomGenerator::global()->generate();
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random));
    return target.parent_path() / ("." + target.filename().string() + suffix);
}

[[noreturn]] void Throw(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

} // namespace

PdfFile::PdfFile(const QString& chosen)
    : m_target(WrittenPath(QFile::encodeName(chosen).toStdString())) {
    const std::filesystem::path folder = m_target.parent_path();
    std::error_code ignored;
    if (std::filesystem::is_directory(m_target, ignored))
        Throw(EISDIR, "cannot write the PDF " + m_target.string());
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0 && NoNamelessFiles(errno)) {
        std::string name = (folder / ("." + m_target.filename().string() + ".XXXXXX")).string();
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd >= 0)
            m_hidden = name;
    }
    if (m_fd < 0)
        Throw(errno, "cannot write in " + folder.string());
    m_buffer.reserve(kBufferBytes);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

PdfFile::~PdfFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_hidden.empty())
        ::unlink(m_hidden.c_str());
}

qint64 PdfFile::readData(char* data, qint64 size) {
    (void)data;
    (void)size;
    return -1;
}

qint64 PdfFile::writeData(const char* data, qint64 size) {
    if (m_error != 0)
        return -1;
    m_buffer.append(data, static_cast<std::size_t>(size));
    if (m_buffer.size() >= kBufferBytes)
        Flush();
    return m_error != 0 ? -1 : size;
}

void PdfFile::Flush() {
    std::size_t done = 0;
    while (m_error == 0 && done < m_buffer.size()) {
        const ssize_t wrote = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
        else if (wrote < 0 && errno != EINTR)
            m_error = errno;
    }
    m_buffer.clear();
}

void PdfFile::ThrowIfFailed() const {
    if (m_error != 0)
        Throw(m_error, "cannot write the PDF " + m_target.string());
}

void PdfFile::Commit() {
    Flush();
    ThrowIfFailed();
    const std::string pdf = m_target.string();
    // A file replaced keeps its mode; a new one gets the umask's.
    struct stat old {};
    const mode_t mode = ::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode)
                            ? old.st_mode & 07777
                            : CreatedFileMode();
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        Throw(errno, "cannot write the PDF " + pdf);
    if (m_hidden.empty()) {
        // A name of its own first, as a link cannot take the place of a file.
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int tries = 0; m_hidden.empty(); ++tries) {
            const std::filesystem::path name = HiddenName(m_target);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                m_hidden = name;
            else if (errno != EEXIST || tries == 100)
                Throw(errno, "cannot name the PDF " + pdf);
        }
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        Throw(errno, "cannot write the PDF " + pdf);
    if (::rename(m_hidden.c_str(), m_target.c_str()) != 0)
        Throw(errno, "cannot name the PDF " + pdf);
    m_hidden.clear();
    // The new name itself on the disk too, where the folder can be synced.
    const int folder = ::open(m_target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

int NamelessTempFile() {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string folder = tmpdir && *tmpdir ? tmpdir : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && NoNamelessFiles(errno)) {
        std::string name = folder + "/.quorvane-print-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(name.c_str());
    }
    if (fd < 0)
        Throw(errno, "cannot make a file in " + folder);
    return fd;
}

} // namespace quorvane
