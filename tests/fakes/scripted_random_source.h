#pragma once

#include "core/random_source.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::testing {

// Hands out the given fractions in order and records what was asked of it.
// Running past the script is a fault of the test, so it throws rather than guess.
class ScriptedRandomSource final : public RandomSource {
public:
    explicit ScriptedRandomSource(std::vector<float> fractions)
        : m_fractions(std::move(fractions)) {}

    void Reseed(float) override {
        ++m_reseeds;
        m_trace += 'S';
    }
    void ReseedFromClock() override { Reseed(0.0f); }
    float NextFraction() override {
        if (m_calls >= m_fractions.size())
            throw std::out_of_range("scripted random source ran out of fractions");
        m_trace += 'n';
        return m_fractions[m_calls++];
    }

    int Reseeds() const { return m_reseeds; }
    std::size_t Calls() const { return m_calls; }
    // 'S' for each re-seed and 'n' for each fraction, in the order they came.
    const std::string& Trace() const { return m_trace; }

private:
    std::vector<float> m_fractions;
    std::size_t m_calls = 0;
    int m_reseeds = 0;
    std::string m_trace;
};

// The fraction in the middle of the interval that gives candidate n out of rangeMax.
inline float FractionFor(int n, int rangeMax) {
    return (static_cast<float>(n) - 0.5f) / static_cast<float>(rangeMax);
}

// Fractions giving these candidates out of rangeMax, in order.
inline std::vector<float> FractionsFor(std::initializer_list<int> numbers, int rangeMax) {
    std::vector<float> fractions;
    for (const int n : numbers)
        fractions.push_back(FractionFor(n, rangeMax));
    return fractions;
}

} // namespace quorvane::testing
