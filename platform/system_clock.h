#pragma once

#include "core/random_source.h"

namespace quorvane {

// Local time of day from the system clock, with its fraction of a second.
class SystemClock final : public Clock {
public:
    float SecondsSinceMidnight() override;
};

} // namespace quorvane
