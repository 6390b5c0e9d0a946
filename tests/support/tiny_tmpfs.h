#pragma once

// A full disk on demand: a small tmpfs that only a child process sees.
#include "tests/support/unprivileged_child.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace quorvane::testing {

// Runs body in a child that has a tmpfs of `size` (32 KiB by default) of its
// own mounted at folder, in a mount namespace of the child's (in a user
// namespace too, where that is what lets it mount), so the mount goes with
// the child. Gives the child's status, 77 when no such mount can be made, and
// what it wrote to standard error: body's failure, empty for none.
inline std::pair<int, std::string> RunOnTinyTmpfs(const std::filesystem::path& folder,
                                                  const std::function<std::string()>& body,
                                                  const std::string& size = "32k") {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const ChildExit child = RunInChild([&] {
        const auto put = [](const char* file, const std::string& text) {
            std::ofstream(file) << text;
        };
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                std::fprintf(stderr, "no mount namespace: %s", std::strerror(errno));
                return 77;
            }
            put("/proc/self/setgroups", "deny");
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        const std::string options = "size=" + size + ",mode=0700";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            std::fprintf(stderr, "cannot mount a tmpfs: %s", std::strerror(errno));
            return 77;
        }
        const std::string failure = body();
        std::fputs(failure.c_str(), stderr);
        return failure.empty() ? 0 : 1;
    });
    return {child.status, child.error};
}

// Fills the file system that `filler` is on with that file, then gives back
// `bytes` of it (whole blocks), so that exactly so much is left free.
inline void LeaveFree(const std::filesystem::path& filler, off_t bytes) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    off_t size = 0;
    for (ssize_t wrote; (wrote = ::write(fd, block.data(), block.size())) > 0;)
        size += wrote;
    if (::ftruncate(fd, size > bytes ? size - bytes : 0) != 0)
        std::perror("ftruncate");
    ::close(fd);
}

} // namespace quorvane::testing
