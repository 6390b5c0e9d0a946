#pragma once

// Checks that need permission bits to bite: root ignores them, so as root the
// check runs as nobody (65534) in a child process; anyone else runs it in a
// child as themselves, so the check never changes the test process.
#include <functional>
#include <string>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane::testing {

// The user that root's checks run as.
constexpr uid_t kUnprivilegedId = 65534;

struct ChildResult {
    bool passed;       // the check returned true, as the unprivileged user
    std::string error; // what the child wrote to standard error
};

// What a child process ended with: its exit status (1 when it did not exit)
// and what it wrote to standard error.
struct ChildExit {
    int status;
    std::string error;
};

// Runs body in a child process and gives its exit status, body's result.
inline ChildExit RunInChild(const std::function<int()>& body) {
    int errors[2];
    if (::pipe(errors) != 0)
        return {1, "no pipe"};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(errors[0]);
        ::close(errors[1]);
        return {1, "no child process"};
    }
    if (pid == 0) {
        ::dup2(errors[1], STDERR_FILENO);
        ::close(errors[0]);
        ::close(errors[1]);
        ::_exit(body());
    }
    ::close(errors[1]);
    std::string error;
    char buffer[256];
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    ::close(errors[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 1, error};
}

inline ChildResult RunUnprivileged(const std::function<bool()>& check) {
    const ChildExit child = RunInChild([&] {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
                                 ::setuid(kUnprivilegedId) != 0))
            return 2;
        return check() ? 0 : 1;
    });
    return {child.status == 0, child.error};
}

} // namespace quorvane::testing
