/*
 * Checks that Candidate maps a fraction from 0 to just below 1 onto 1 to k, with the product
 * rounded as a float.
 */
#include "draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorvane;

namespace {

const float kLargestBelowOne = std::nextafter(1.0f, 0.0f);

TEST(Candidate, StaysInRangeAtTheEnds) {
    for (int k : {7, 47, 49}) {
        EXPECT_EQ(Candidate(k, 0.0f), 1);
        EXPECT_EQ(Candidate(k, kLargestBelowOne), k);
    }
}

TEST(Candidate, RoundsTheProductToSinglePrecisionFirst) {
    // 49 times r49 is 13 - 6/2^24, which the nearest float rounds to 13, so the candidate is 14
    // and not 13.
    const float r49 = static_cast<float>((13.0 * 0x1p24 - 6) / (49.0 * 0x1p24));
    const float r47 = static_cast<float>((24.0 * 0x1p24 - 1) / (47.0 * 0x1p24));
    EXPECT_EQ(Candidate(49, r49), 14);
    EXPECT_EQ(Candidate(47, r47), 25);
}

} // namespace
