#pragma once

#include "random_source.h"

namespace quorvane {

// Local time of day from the system clock, to the microsecond.
class SystemClock final : public Clock {
public:
    float SecondsSinceMidnight() override;
};

} // namespace quorvane
