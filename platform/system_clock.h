#pragma once

#include "core/random_source.h"

#include <ctime>

namespace quorvane {

// Local time of day from the system clock, to the clock tick.
class SystemClock final : public Clock {
public:
    float SecondsSinceMidnight() override;

private:
    // A command re-seeds a dozen times within one second; the conversion to
    // local time is done once per second and the fraction added to it.
    std::time_t m_cachedSecond = -1;
    double m_cachedSinceMidnight = 0;
};

} // namespace quorvane
