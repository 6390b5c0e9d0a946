#include "core/random_source.h"
#include "tests/fakes/fixed_clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace quorvane;
using quorvane::testing::FixedClock;

namespace {

std::array<float, 4> Take4(RandomSource& random) {
    return {random.NextFraction(), random.NextFraction(), random.NextFraction(),
            random.NextFraction()};
}

TEST(XoshiroRandomSource, FractionsAre24BitMultiplesBelowOne) {
    FixedClock clock{43200.5f}; // half a second past noon
    XoshiroRandomSource random(clock);
    for (int i = 0; i < 100000; ++i) {
        const float r = random.NextFraction();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        const float scaled = r * 0x1p24f;
        ASSERT_EQ(scaled, std::floor(scaled)) << r;
    }
}

TEST(XoshiroRandomSource, ReseedWithTheSameSeedDoesNotReplay) {
    // Within one command the clock often gives every re-seed the same value.
    FixedClock clock{43200.5f}; // half a second past noon
    XoshiroRandomSource random(clock, 1);
    random.ReseedFromClock();
    const auto first = Take4(random);
    random.ReseedFromClock();
    EXPECT_NE(Take4(random), first);
}

TEST(XoshiroRandomSource, CopiesStartedInOneClockTickDrawDifferently) {
    FixedClock clock{43200.5f}; // half a second past noon
    XoshiroRandomSource a(clock), b(clock);
    a.ReseedFromClock();
    b.ReseedFromClock();
    EXPECT_NE(Take4(a), Take4(b));
}

TEST(XoshiroRandomSource, AFixedStartingStateReplays) {
    FixedClock clock{43200.5f}; // half a second past noon
    XoshiroRandomSource a(clock, 42), b(clock, 42);
    a.Reseed(1.5f);
    b.Reseed(1.5f);
    EXPECT_EQ(Take4(a), Take4(b));
}

} // namespace
