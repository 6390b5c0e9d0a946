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

// A clock that moves on by one tick each time it is read, wrapping at midnight.
class SteppingClock final : public Clock {
public:
    SteppingClock(float start, float tick) : m_now(start), m_tick(tick) {}
    float SecondsSinceMidnight() override {
        const float now = m_now;
        m_now += m_tick;
        if (m_now >= 86400.0f)
            m_now -= 86400.0f;
        return now;
    }

private:
    float m_now;
    float m_tick;
};

} // namespace quorvane::testing
