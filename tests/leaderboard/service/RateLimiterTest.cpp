#include "leaderboard/service/RateLimiter.h"

#include <gtest/gtest.h>

namespace tarnhold::leaderboard {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, SpendsTheBurstThenEarnsTokensBackOverTime) {
    RateLimiter limiter({.perMinute = 60.0, .burst = 3.0});
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_FALSE(limiter.Allow("a", t0 + 500ms));  // half a token earned
    EXPECT_TRUE(limiter.Allow("a", t0 + 1100ms));  // one per second
    EXPECT_FALSE(limiter.Allow("a", t0 + 1200ms));
    // A long pause refills no more than the burst.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0 + 10min));
    EXPECT_FALSE(limiter.Allow("a", t0 + 10min));
}

TEST(RateLimiter, KeysHaveTheirOwnBuckets) {
    RateLimiter limiter({.perMinute = 1.0, .burst = 1.0});
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0));
}

TEST(RateLimiter, ZeroRateTurnsTheLimitOff) {
    RateLimiter limiter({.perMinute = 0.0, .burst = 1.0});
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(limiter.Allow("a"));
    EXPECT_EQ(limiter.KeyCount(), 0u);
}

TEST(RateLimiter, ForgetsRestedKeysAndRefusesNewOnesWhenTheTableIsFullOfBusyOnes) {
    RateLimiter limiter({.perMinute = 60.0, .burst = 1.0}, 4);
    const auto t0 = RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.Allow("k" + std::to_string(i), t0));
    EXPECT_FALSE(limiter.Allow("new", t0)) << "every remembered key is still busy";
    EXPECT_EQ(limiter.KeyCount(), 4u);
    // A second later every bucket is full again: the old keys are forgotten and the new one fits.
    EXPECT_TRUE(limiter.Allow("new", t0 + 1s));
    EXPECT_EQ(limiter.KeyCount(), 1u);
}

}  // namespace
}  // namespace tarnhold::leaderboard
