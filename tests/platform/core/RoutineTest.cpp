/*
 * Drives coroutine routines, named delayed calls and delayed destruction by stepping an engine by
 * hand with a fixed frame length. The routines of the test component leave traces in a log or a
 * counter, and the tests compare these traces after a known number of steps. The fixture owns the
 * engine and creates one component in it before each test body runs. Starting a routine already
 * runs it up to its first wait, so expected values count that part as well as the steps after it.
 */
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Runner : Component {
    std::vector<std::string> log;
    int ticks = 0;

    Routine Waits(float seconds) {
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        log.push_back("after wait");
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real");
    }
    Routine Child() {
        log.push_back("child begin");
        co_await NextFrame();
        log.push_back("child end");
    }
    Routine Parent() {
        log.push_back("parent begin");
        // The child's first part runs inside this await, and the parent resumes in the same step
        // in which the child ends.
        co_await Child();
        log.push_back("parent end");
    }
    // Counts before it waits, so starting it makes ticks 1 and each later step adds one.
    Routine Forever() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine Throws() {
        // Waiting first makes the exception leave the routine during an engine step and not inside
        // StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("bad step");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine must stay above runner, whose
    // initialiser already creates an object.
    Engine engine;
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, ScaledWaitFollowsTimeScale) {
    runner.StartRoutine(runner.Waits(0.5f));
    EXPECT_EQ(runner.log, std::vector<std::string>{"begin"});  // runs at once up to its first wait
    Time::SetTimeScale(0.0f);
    engine.StepSeconds(2.0f, kFrame);
    EXPECT_EQ(runner.log.size(), 1u);  // frozen time never finishes the wait
    Time::SetTimeScale(1.0f);
    // 0.45 s falls about three frames short of the 0.5 s wait, and the next 0.1 s takes the total
    // to 0.55 s, so rounding in the frame sums cannot tip either check.
    engine.StepSeconds(0.45f, kFrame);
    EXPECT_EQ(runner.log.size(), 1u);
    engine.StepSeconds(0.1f, kFrame);
    EXPECT_EQ(runner.log.back(), "after wait");
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    Time::SetTimeScale(0.0f);
    runner.StartRoutine(runner.Realtime(0.5f));
    engine.StepSeconds(0.6f, kFrame);
    EXPECT_EQ(runner.log, std::vector<std::string>{"real"});
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    RoutineHandle h = runner.StartRoutine(runner.Parent());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"parent begin", "child begin"}));
    EXPECT_TRUE(runner.IsRoutineRunning(h));
    engine.Step(kFrame);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
    EXPECT_FALSE(runner.IsRoutineRunning(h));
}

TEST_F(RoutineTest, WaitUntilAndWaitForRoutine) {
    struct Waiter : Component {
        bool flag = false;
        bool passed = false;
        bool joined = false;
        RoutineHandle other;
        Routine UntilFlag() {
            co_await WaitUntil([this] { return flag; });
            passed = true;
        }
        Routine Join() {
            co_await WaitForRoutine(other);
            joined = true;
        }
    };
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    // The handle has to be stored before Join starts, because Join reads it at once on its way to
    // its first wait.
    w.other = w.StartRoutine(w.UntilFlag());
    w.StartRoutine(w.Join());
    engine.StepFrames(3, kFrame);
    EXPECT_FALSE(w.passed);
    w.flag = true;
    engine.Step(kFrame);
    EXPECT_TRUE(w.passed);
    engine.Step(kFrame);
    EXPECT_TRUE(w.joined);
}

TEST_F(RoutineTest, EndsWithDeactivationDestructionAndStop) {
    RoutineHandle h = runner.StartRoutine(runner.Forever());
    engine.StepFrames(2, kFrame);
    // One count from the start plus one for each of the two steps.
    EXPECT_EQ(runner.ticks, 3);
    runner.GetGameObject().SetActive(false);
    EXPECT_FALSE(runner.IsRoutineRunning(h));
    runner.GetGameObject().SetActive(true);
    engine.StepFrames(2, kFrame);
    EXPECT_EQ(runner.ticks, 3);  // deactivation ended it for good

    h = runner.StartRoutine(runner.Forever());
    runner.StopRoutine(h);
    engine.StepFrames(2, kFrame);
    // The new routine raised the count from 3 to 4 when it started, and the stop came before any
    // step could resume it.
    EXPECT_EQ(runner.ticks, 4);

    runner.StartRoutine(runner.Forever());
    Destroy(runner.GetGameObject());
    engine.StepFrames(2, kFrame);  // a frame that was destroyed is never resumed (ASan would see it)
    EXPECT_TRUE(FindObjectsOfType<Runner>().empty());
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
    // Has to exist before the step that throws, so that the error line is captured.
    CaptureLog log;
    RoutineHandle h = runner.StartRoutine(runner.Throws());
    engine.StepFrames(2, kFrame);
    EXPECT_FALSE(runner.IsRoutineRunning(h));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad step"));
}

TEST_F(RoutineTest, DelayedCallsRunInGameTimeAndCancelByName) {
    std::vector<std::string> order;
    // Gives the name a function, which Invoke uses when it gets only a name and a delay; the call
    // for "Other" brings its own function.
    runner.BindOperation("DisableMe", [&] { order.push_back("DisableMe"); });
    runner.Invoke("DisableMe", 1.0f);
    runner.Invoke("Other", 0.5f, [&] { order.push_back("Other"); });
    EXPECT_TRUE(runner.IsInvoking("DisableMe"));
    Time::SetTimeScale(0.0f);
    engine.StepSeconds(3.0f, kFrame);
    EXPECT_TRUE(order.empty());  // scheduled while time is frozen: nothing runs
    Time::SetTimeScale(1.0f);
    // 0.6 s of running time is past the 0.5 s of "Other" but short of the 1.0 s of "DisableMe",
    // which can therefore still be cancelled.
    engine.StepSeconds(0.6f, kFrame);
    EXPECT_EQ(order, std::vector<std::string>{"Other"});
    runner.CancelInvoke("DisableMe");
    EXPECT_FALSE(runner.IsInvoking("DisableMe"));
    // Brings the running time to 1.6 s, well past the cancelled call's 1.0 s, so its absence shows
    // that the cancel worked.
    engine.StepSeconds(1.0f, kFrame);
    EXPECT_EQ(order, std::vector<std::string>{"Other"});

    runner.InvokeRepeating("DisableMe", 0.1f, 0.25f);
    engine.StepSeconds(0.62f, kFrame);  // at 0.1, 0.35, 0.6
    EXPECT_EQ(std::count(order.begin(), order.end(), "DisableMe"), 3);
    // Without a name it drops every pending call, here the repeating one whose next run would be
    // at 0.85 s.
    runner.CancelInvoke();
    EXPECT_FALSE(runner.IsInvoking());

    CaptureLog log;
    // Scheduling an unbound name is accepted; the error is looked for after the step in which the
    // call falls due.
    runner.Invoke("Nope", 0.0f);
    engine.Step(kFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no operation 'Nope'"));
}

TEST_F(RoutineTest, DelayedDestroy) {
    auto& doomed = GameObject::Create("doomed");
    // The plain reference dangles once the object is gone, while the Ref can still be asked and
    // then turns false.
    Ref<GameObject> ref = doomed;
    Destroy(doomed, 0.5f);
    engine.StepSeconds(0.4f, kFrame);
    EXPECT_TRUE(ref);
    engine.StepSeconds(0.2f, kFrame);
    EXPECT_FALSE(ref);
}

}  // namespace
