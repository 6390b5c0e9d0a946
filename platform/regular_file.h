#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace quorvane {

// A file read whole, or why it was not.
struct FileRead {
    std::string Bytes;
    std::string Refusal; // empty when the file was read
};

// Opens a regular file for reading and returns its descriptor, which the
// caller closes. It is opened without blocking and checked through the open
// descriptor, so a pipe, a device or a file swapped for one after a check is
// refused rather than read or waited on. Throws std::system_error: the
// system's reason, or invalid_argument for anything but a regular file.
int OpenRegularFile(const std::filesystem::path& file);

// Reads a regular file of at most maxBytes, opened as OpenRegularFile opens it.
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

} // namespace quorvane
