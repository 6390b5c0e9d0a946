#include "system_clock.h"

namespace quorvane {

float SystemClock::SecondsSinceMidnight() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != m_cachedSecond) {
        std::tm local{};
        ::localtime_r(&now.tv_sec, &local);
        m_cachedSinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
        m_cachedSecond = now.tv_sec;
    }
    return static_cast<float>(m_cachedSinceMidnight + static_cast<double>(now.tv_nsec) / 1e9);
}

} // namespace quorvane
