/*
 * Turns the wall clock's reading into seconds since local midnight.
 */
#include "platform/system_clock.h"

#include <ctime>

namespace quorvane {

float SystemClock::SecondsSinceMidnight() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // Summed in double and narrowed once; from 65536 (18:12:16) on, a float steps by 1/128 s.
    return static_cast<float>(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                              static_cast<double>(now.tv_nsec) * 1e-9);
}

} // namespace quorvane
