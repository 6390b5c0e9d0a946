#include "system_clock.h"

#include <ctime>
#include <sys/time.h>

namespace quorvane {

float SystemClock::SecondsSinceMidnight() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    const double sinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                                 static_cast<double>(now.tv_usec) / 1e6;
    return static_cast<float>(sinceMidnight);
}

} // namespace quorvane
