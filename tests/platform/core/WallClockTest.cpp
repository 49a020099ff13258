// The wall clock: its moves, and the date text the stored last active time uses.

#include "platform/core/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform {
namespace {

using namespace std::chrono_literals;

class WallClockTest : public ::testing::Test {
protected:
    // The pin and offset are static and would leak into the next test, so they are cleared even
    // when an assertion ends the test early.
    ~WallClockTest() override { WallClock::Reset(); }
};

TEST_F(WallClockTest, MovesAddUpAndHoldUntilReset) {
    const auto pinned = *WallClock::ParseInvariant("12/18/2026 03:44:30");
    WallClock::Pin(pinned);
    EXPECT_EQ(WallClock::Now(), pinned);
    WallClock::Advance(3h);
    // Moves add up: 3 h minus 30 min is 2.5 h, which takes 03:44:30 to 06:14:30.
    WallClock::Advance(-30min);
    EXPECT_EQ(WallClock::FormatInvariant(WallClock::Now()), "12/18/2026 06:14:30");
    EXPECT_DOUBLE_EQ(WallClock::HoursBetween(pinned, WallClock::Now()), 2.5);
    WallClock::Reset();
    EXPECT_EQ(WallClock::Offset(), WallClock::Clock::duration::zero());
    // The two clock reads happen at slightly different moments, so they are compared with some
    // slack and not for equality.
    EXPECT_LT(std::chrono::abs(WallClock::Now() - WallClock::Clock::now()), 5s);
}

TEST_F(WallClockTest, TextRoundTripsToTheSecond) {
    // The last date is a leap day, which exists in 2028 but is refused for 2027 in the next test.
    for (const char* text : {"12/18/2026 03:44:30", "01/01/2000 00:00:00", "02/29/2028 23:59:59"}) {
        auto instant = WallClock::ParseInvariant(text);
        ASSERT_TRUE(instant.has_value()) << text;
        EXPECT_EQ(WallClock::FormatInvariant(*instant), text);
    }
    // White space around the text is ignored, although the text itself must match exactly.
    EXPECT_TRUE(WallClock::ParseInvariant("  12/18/2026 03:44:30\n").has_value());
}

TEST_F(WallClockTest, AnythingElseDoesNotRead) {
    // Near misses count as failures too: a one-digit hour, hour 24, minute 60, month, day or year
    // zero, and text after the seconds.
    for (const char* text : {"", "garbage", "12/18/2026", "12/18/2026 3:44:30", "2026-12-18 03:44:30",
                             "12/18/2026 03:44:30 PM", "13/18/2026 03:44:30", "02/30/2026 10:00:00",
                             "02/29/2027 10:00:00", "12/18/2026 24:00:00", "12/18/2026 03:60:00", "00/10/2026 10:00:00",
                             "12/00/2026 10:00:00", "12/18/0000 10:00:00", "12/18/2026 03:44:30x", "1a/18/2026 03:44:30"}) {
        EXPECT_FALSE(WallClock::ParseInvariant(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace platform
