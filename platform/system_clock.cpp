#include "platform/system_clock.h"

namespace quorvane {

float SystemClock::SecondsSinceMidnight() {
    // The coarse clock reads the time of the last tick (a few milliseconds)
    // at a tenth of the cost of the precise one. That is as fine as a single
    // precision seed can hold for most of the day (1/256 s from 9 a.m.), and
    // a command re-seeds a dozen times.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec != m_cachedSecond) {
        std::tm local{};
        ::localtime_r(&now.tv_sec, &local);
        m_cachedSinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
        m_cachedSecond = now.tv_sec;
    }
    return static_cast<float>(m_cachedSinceMidnight + static_cast<double>(now.tv_nsec) * 1e-9);
}

} // namespace quorvane
