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

} // namespace

int OpenRegularFile(const std::filesystem::path& file) {
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "open");
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "fstat");
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "not a regular file");
    }
    return fd;
}

FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    int opened = -1;
    try {
        opened = OpenRegularFile(file);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::invalid_argument)
            return Refused("it is not a regular file");
        return Refused(std::strerror(error.code().value()));
    }
    const Descriptor fd(opened);
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        return Refused(std::strerror(errno));
    const std::string tooLarge = "it is larger than " + SizeText(maxBytes);
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        return Refused(tooLarge);

    // The size may change while it is read: read one byte past the limit to tell.
    FileRead read;
    read.Bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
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
