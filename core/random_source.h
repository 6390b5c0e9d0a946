#pragma once

#include <cstdint>

namespace quorvane {

// The time of day the generator is seeded from.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight, with whatever fraction the clock has.
    virtual float SecondsSinceMidnight() = 0;
};

// The program's single pseudo-random generator. Every use re-seeds from the
// clock first, then takes one or more fractions.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Reseed(float seed) = 0;
    virtual void ReseedFromClock() = 0;
    // A value in [0, 1); never 1 once taken to single precision.
    virtual float NextFraction() = 0;
};

// xoshiro256** behind the interface. The state starts from the operating
// system's entropy and a re-seed mixes the seed into it instead of replacing
// it, so re-seeds within one clock tick never replay a sequence and two copies
// started in the same tick still draw different numbers.
class XoshiroRandomSource final : public RandomSource {
public:
    explicit XoshiroRandomSource(Clock& clock);
    // A fixed starting state, for reproducible benchmarks and tests.
    XoshiroRandomSource(Clock& clock, std::uint64_t initialState);

    void Reseed(float seed) override;
    void ReseedFromClock() override;
    float NextFraction() override;

private:
    std::uint64_t Next();
    void SetState(std::uint64_t seed);

    Clock& m_clock;
    std::uint64_t m_state[4];
};

} // namespace quorvane
