#pragma once

#include "core/random_source.h"

namespace quorvane::testing {

// A clock that always tells the same time of day, so that re-seeds repeat.
class FixedClock final : public Clock {
public:
    explicit FixedClock(float secondsSinceMidnight = 43200.0f) : m_seconds(secondsSinceMidnight) {}
    float SecondsSinceMidnight() override { return m_seconds; }

private:
    float m_seconds;
};

} // namespace quorvane::testing
