#pragma once

#include <csignal>
#include <unistd.h>

namespace quorvane::testing {

// Turns a hang into a failure: a test still inside the guard's scope after
// the given time ends its process with a message, where a blocked GUI thread
// would never run a timer.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds) {
        std::signal(SIGALRM, [](int) {
            constexpr char kMessage[] = "\nHangGuard: the test did not return in time\n";
            [[maybe_unused]] const ssize_t written =
                ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
            ::_exit(1);
        });
        ::alarm(seconds);
    }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

} // namespace quorvane::testing
