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

inline ChildResult RunUnprivileged(const std::function<bool()>& check) {
    int errors[2];
    if (::pipe(errors) != 0)
        return {false, "no pipe"};
    const pid_t pid = ::fork();
    if (pid < 0)
        return {false, "no child process"};
    if (pid == 0) {
        ::dup2(errors[1], STDERR_FILENO);
        ::close(errors[0]);
        ::close(errors[1]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
                                 ::setuid(kUnprivilegedId) != 0))
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    ::close(errors[1]);
    std::string error;
    char buffer[256];
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    ::close(errors[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, error};
}

} // namespace quorvane::testing
