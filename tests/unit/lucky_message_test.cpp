/*
 * Checks that one scripted fraction in [0, 1) decides both the banner text and the returned
 * position, with fakes in place of chance and of a screen.
 */
#include "core/lucky_message.h"
#include "tests/fakes/fake_banner.h"
#include "tests/fakes/scripted_random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace quorvane;
using quorvane::testing::FakeBanner;
using quorvane::testing::FractionFor;
using quorvane::testing::ScriptedRandomSource;

namespace {

TEST(PickLuckyMessage, PositionFollowsTheFraction) {
    // The outer rows are the ends of the range: 0 itself and the largest float below 1, where a
    // product rounded up would pick a position past the last message.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "Those numbers look lucky."},
        {FractionFor(2, 7), "You a good chance with those numbers!!"},
        {FractionFor(5, 7), "I'll order the champagne!"},
        {std::nextafter(1.0f, 0.0f), "Start planning that vacation!!"},
    };
    for (const auto& [r, text] : cases) {
        ScriptedRandomSource random({r});
        FakeBanner banner;
        PickLuckyMessage(random, banner);
        EXPECT_EQ(banner.Text, text) << r;
    }
}

TEST(PickLuckyMessage, ReseedsOnceAndTakesOneFraction) {
    ScriptedRandomSource random({FractionFor(4, 7)});
    FakeBanner banner;
    EXPECT_EQ(PickLuckyMessage(random, banner), 4);
    EXPECT_EQ(random.Trace(), "Sn");
}

} // namespace
