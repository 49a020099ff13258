// The bonus strip's geometry: the swing clip's events name the zone the needle is on at every
// moment of a swing, wherever the zone edges fall.

#include "ui/BonusMultiplierStrip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnhold::testing {
namespace {

using Strip = BonusMultiplierStrip;

TEST(BonusMultiplierStripTest, LastEventFiredNamesTheZoneUnderTheNeedleThroughoutASwing) {
    const std::vector<platform::AnimationEvent> events = Strip::SwingEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().time, 0.0f) << "a swing starts by naming the first zone";
    // Times must rise strictly: two events at one moment would leave the zone in doubt, and the
    // scan below relies on the order.
    for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LT(events[i - 1].time, events[i].time);
    for (const platform::AnimationEvent& e : events) {
        EXPECT_EQ(e.operation, "ChangeMultiplier");
        EXPECT_LT(e.time, Strip::kSwingSeconds);
    }

    constexpr int kSteps = 4000;
    int changes = 0;
    float last = 0.0f;
    for (int step = 0; step < kSteps; ++step) {
        // Samples the middle of each step, so the exact start and end of the swing are not
        // sampled.
        const float t = Strip::kSwingSeconds * (static_cast<float>(step) + 0.5f) / kSteps;
        float paid = 0.0f;
        // The last event at or before t wins, as it does while the clip plays. The zone worked out
        // from the needle's position is the independent check.
        for (const platform::AnimationEvent& e : events)
            if (e.time <= t) paid = e.floatParameter;
        const float shown = Strip::kZones[static_cast<std::size_t>(Strip::ZoneAt(Strip::NeedleOffset(t / Strip::kSwingSeconds)))];
        EXPECT_EQ(paid, shown) << "at " << t << " s";
        if (paid != last) ++changes;
        last = paid;
    }
    // The first zone counts as a change because last starts at 0. With five zones, for example,
    // that gives 1 + 2 * 4 = 9.
    EXPECT_EQ(changes, 1 + 2 * (Strip::kZoneCount - 1)) << "every zone is entered going right and coming back";
}

TEST(BonusMultiplierStripTest, NeedleSweepsBetweenTheOuterZonesAndRepeatsEachSwing) {
    EXPECT_FLOAT_EQ(Strip::NeedleOffset(0.0f), -Strip::kNeedleTravel);
    EXPECT_FLOAT_EQ(Strip::NeedleOffset(0.5f), Strip::kNeedleTravel);
    EXPECT_FLOAT_EQ(Strip::NeedleOffset(0.25f), 0.0f);
    // Phase 1.3 is the second swing at 0.3; the tolerance covers float rounding in the wrap.
    EXPECT_NEAR(Strip::NeedleOffset(1.3f), Strip::NeedleOffset(0.3f), 1e-3f);
    EXPECT_EQ(Strip::ZoneAt(Strip::NeedleOffset(0.0f)), 0);
    EXPECT_EQ(Strip::ZoneAt(Strip::NeedleOffset(0.5f)), Strip::kZoneCount - 1);
    // Offsets far beyond the strip fall into the nearest outer zone, so the result is always a
    // valid index.
    EXPECT_EQ(Strip::ZoneAt(-10000.0f), 0);
    EXPECT_EQ(Strip::ZoneAt(10000.0f), Strip::kZoneCount - 1);
}

}  // namespace
}  // namespace tarnhold::testing
