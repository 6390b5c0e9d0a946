#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorvane {
namespace {

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string SizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileRead Refused(std::string why) {
    return {{}, std::move(why)};
}

// The descriptor of a regular file, its size then, or -1 with the reason in
// error (EINVAL for anything but a regular file).
int OpenRegular(const std::filesystem::path& file, std::uintmax_t& size, int& error) {
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    error = fd < 0 ? errno : 0;
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (!S_ISREG(status.st_mode))
        error = EINVAL;
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    size = static_cast<std::uintmax_t>(status.st_size);
    return fd;
}

} // namespace

int OpenRegularFile(const std::filesystem::path& file) {
    std::uintmax_t size = 0;
    int error = 0;
    const int fd = OpenRegular(file, size, error);
    if (fd < 0 && error == EINVAL)
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "not a regular file");
    if (fd < 0)
        throw std::system_error(error, std::generic_category(), "open");
    return fd;
}

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::uintmax_t size = 0;
    int error = 0;
    const Descriptor fd(OpenRegular(file, size, error));
    if (fd.Get() < 0)
        return Refused(error == EINVAL ? "it is not a regular file" : std::strerror(error));
    const std::string tooLarge = "it is larger than " + SizeText(maxBytes);
    if (size > maxBytes)
        return Refused(tooLarge);

    // The size may change while it is read: read one byte past the limit to tell.
    FileRead read;
    read.Bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == read.Bytes.size()) {
            if (filled > maxBytes)
                return Refused(tooLarge);
            read.Bytes.resize(std::min(maxBytes + 1, filled * 2 + 4096));
        }
        const ssize_t n = ::read(fd.Get(), read.Bytes.data() + filled, read.Bytes.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Refused(std::strerror(errno));
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    read.Bytes.resize(filled);
    return read;
}

} // namespace quorvane
