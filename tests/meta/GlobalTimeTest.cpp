// Global time control: slow and fast motion, freezing, and calls scheduled in scaled time.

#include "framework/events/QvGlobalTimeManagerEvent.h"
#include "meta/time/QvGlobalTimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarnhold::testing {
namespace {

using Quorvel::Events::QvGlobalTimeManagerEvent;
using Quorvel::Systems::GlobalTime::QvGlobalTimeManager;
using platform::Time;

class GlobalTimeTest : public ::testing::Test {
protected:
    GlobalTimeTest() : manager(platform::GameObject::Create("QvGlobalTimeManager").AddComponent<QvGlobalTimeManager>()) {
        // Both values are deliberately not the normal 1 and 0.02, so StartsAtNormalTime can only
        // pass if the first frame really resets them.
        Time::SetTimeScale(0.5f);
        Time::SetFixedDeltaTime(0.01f);
        Frame();  // the first frame puts time back to normal
    }
    void Frame() { engine.Step(1.0f / 60.0f); }
    /// Real seconds in frames of 1/60 s.
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame; without it a product just below a whole number,
        // such as 53.999 for 0.9 s, would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
    }

    // Declared before manager because members are built in this order and the manager's object
    // needs a living engine.
    platform::Engine engine;
    QvGlobalTimeManager& manager;
};

TEST_F(GlobalTimeTest, StartsAtNormalTime) {
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(GlobalTimeTest, SlowMotionFreezesOnScheduleAndTheFrozenReturnNeverComes) {
    // The freeze is due after 1 scaled second and the return after 2. At scale 0.05 the freeze
    // takes 20 real seconds: 19 s is too early, 20.5 s is past it. Scaled time then stands still,
    // so the return stays pending for good.
    manager.DoSlowMotion(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.05f);
    // The fixed step shrinks with the scale: 0.02 * 0.05 = 0.001.
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.001f);

    Seconds(19.0f);  // 0.95 scaled seconds
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.05f);
    Seconds(1.5f);  // past 1 scaled second
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    Seconds(60.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(manager.IsInvoking("DoRealtime"));
}

TEST_F(GlobalTimeTest, RealtimeBeforeTheFreezeCancelsIt) {
    manager.DoSlowMotion(2.0f, 1.0f);
    Seconds(10.0f);  // 0.5 scaled seconds
    manager.DoRealtime();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(manager.IsInvoking("StopTime"));
    // Long enough at normal speed to pass the moment the freeze had been due.
    Seconds(3.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GlobalTimeTest, FastMotionReturnsToNormalAfterScaledSeconds) {
    manager.DoFastMotion(2.0f);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    Seconds(0.9f);  // 1.8 scaled seconds
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    // 1.1 real seconds at double speed make 2.2 scaled seconds, past the 2 asked for.
    Seconds(0.2f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GlobalTimeTest, StopTimeRecordFreezesAndLeavesAnEarlierReturnPending) {
    QvGlobalTimeManagerEvent::DoFastMotion(3.0f);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    // No frame is stepped between record and check: records reach the manager at once.
    QvGlobalTimeManagerEvent::StopTime();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(manager.IsInvoking("DoRealtime"));
    QvGlobalTimeManagerEvent::DoRealTime();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GlobalTimeTest, SlowMotionRecordWithoutReturnSchedulesOnlyTheFreeze) {
    // The freeze delay comes first here, unlike in the manager's own method, and a return time of
    // 0 means no return.
    QvGlobalTimeManagerEvent::DoSlowMotion(/*stopTimeAfter=*/0.5f, /*normalizeTime=*/0.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.05f);
    EXPECT_TRUE(manager.IsInvoking("StopTime"));
    EXPECT_FALSE(manager.IsInvoking("DoRealtime"));
}

TEST_F(GlobalTimeTest, UnknownRecordKindIsOutOfRange) {
    QvGlobalTimeManagerEvent e;
    // 7 is none of the known kinds. The manager is called directly, so the exception reaches the
    // test.
    e.Event = static_cast<Quorvel::Events::GlobalTimeEvents>(7);
    EXPECT_THROW(manager.OnQvEvent(e), std::out_of_range);
}

TEST_F(GlobalTimeTest, DisabledManagerIgnoresRecords) {
    manager.SetEnabled(false);
    QvGlobalTimeManagerEvent::StopTime();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace tarnhold::testing
