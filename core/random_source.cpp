#include "core/random_source.h"

#include <bit>
#include <chrono>
#include <exception>
#include <random>

namespace quorvane {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t EntropySeed() {
    try {
        std::random_device device; // the system's or the processor's entropy source
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source (a bare container): the time to the nanosecond and
        // where the stack happens to be still differ between two copies.
        const int local = 0;
        return static_cast<std::uint64_t>(
                   std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
               (reinterpret_cast<std::uintptr_t>(&local) << 16);
    }
}

} // namespace

XoshiroRandomSource::XoshiroRandomSource(Clock& clock)
    : XoshiroRandomSource(clock, EntropySeed()) {}

XoshiroRandomSource::XoshiroRandomSource(Clock& clock, std::uint64_t initialState)
    : m_clock(clock) {
    SetState(initialState);
}

void XoshiroRandomSource::SetState(std::uint64_t seed) {
    for (auto& word : m_state)
        word = SplitMix64(seed);
}

void XoshiroRandomSource::Reseed(float seed) {
    // Fold the seed into the running state instead of replacing it; the
    // all-zero state is the one xoshiro must never reach.
    std::uint64_t mix = std::bit_cast<std::uint32_t>(seed) ^ Next();
    for (auto& word : m_state)
        word ^= SplitMix64(mix);
    if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0)
        m_state[0] = 1;
}

void XoshiroRandomSource::ReseedFromClock() {
    Reseed(m_clock.SecondsSinceMidnight());
}

float XoshiroRandomSource::NextFraction() {
    // 24 random bits scaled by 2^-24: exact in single precision and below 1.
    return static_cast<float>(Next() >> 40) * 0x1p-24f;
}

std::uint64_t XoshiroRandomSource::Next() {
    const std::uint64_t result = std::rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = std::rotl(m_state[3], 45);
    return result;
}

} // namespace quorvane
