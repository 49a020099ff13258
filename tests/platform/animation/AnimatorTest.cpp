/*
 * Drives Animators through an Engine in fixed frame steps and checks which clip events fired at
 * which game time, which state is current, how far it has played and what was logged. A controller
 * goes through the fixture's Make, parameters or speed are set, the engine is stepped and the
 * outcome compared. Clip events reach operations bound on an EventLog of the same GameObject;
 * behaviours on states pass numbers through the Animator's parameters. Many expected values rest
 * on one order within an update: the current state advances first and a transition is taken
 * afterwards, so a newly entered state starts at 0 and moves from the next frame.
 */
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// Records every clip event it receives, with the game time (in milliseconds, rounded) it came at.
class EventLog : public Component {
public:
    void Listen(const std::vector<std::string>& operations) {
        for (const std::string& op : operations) {
            // The lambda copies `op`, since the loop variable is gone by the time an event fires,
            // but keeps only a pointer to this component.
            BindOperation(op, [this, op] {
                calls.push_back(op + "@" + std::to_string(std::lround(Time::GameTime() * 1000.0f)));
                // The firing event can be read only while its operation runs, so its float is
                // copied out here for tests to check later.
                if (const AnimationEvent* e = Animator::FiringEvent()) lastFloat = e->floatParameter;
            });
        }
    }
    std::vector<std::string> calls;
    float lastFloat = 0.0f;
};

class AnimatorTest : public ::testing::Test {
protected:
    // Registers the service before a test body runs, so the tests can ask for its Count() even
    // when no Animator is left.
    AnimatorTest() { engine.AddService<AnimationSystem>(); }

    // An object with an Animator playing `controller` and an EventLog listening for `operations`.
    Animator& Make(std::shared_ptr<AnimatorController> controller, std::vector<std::string> operations = {}) {
        // `log` is overwritten on each call and points to the newest EventLog only. A test that
        // makes several units must save the pointer after each Make.
        GameObject& go = GameObject::Create("Unit");
        log = &go.AddComponent<EventLog>();
        log->Listen(operations);
        Animator& animator = go.AddComponent<Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }

    // GoogleTest builds a new fixture, and so a new engine, for each test. The expected strings
    // rely on that, as they count milliseconds from a game time of zero.
    Engine engine;
    EventLog* log = nullptr;
};

// One clip of 1 s with three events, so a time in seconds and the normalized time are the same
// number at speed 1.
std::shared_ptr<AnimatorController> SwingController(bool loop) {
    auto c = std::make_shared<AnimatorController>("Swing");
    c->AddState("Swing", {"Swing", 1.0f, loop, {{0.25f, "Raise"}, {0.5f, "Shoot"}, {0.75f, "Lower"}}});
    return c;
}

// An event is due once clip time reaches it, and clip time is game time multiplied by speed. Raise
// sits at 0.25 s, so at speed 2 it comes after 125 ms and again at (1 + 0.25) / 2 = 625 ms.
TEST_F(AnimatorTest, ClipEventsFireAtTheirTimesAndTwiceAsEarlyAtSpeedTwo) {
    struct Case {
        float speed;
        std::vector<std::string> expected;
    };
    // Each list ends with an event due exactly on the last frame: clip time 1.25 is Raise of pass
    // two at speed 1, and 2.5 is Shoot of pass three at speed 2. The end of a frame's time span
    // therefore counts as inside it.
    const Case cases[] = {
        {1.0f, {"Raise@250", "Shoot@500", "Lower@750", "Raise@1250"}},
        {2.0f, {"Raise@125", "Shoot@250", "Lower@375", "Raise@625", "Shoot@750", "Lower@875", "Raise@1125", "Shoot@1250"}},
    };
    // Both cases play side by side in one engine.
    std::vector<std::pair<Animator*, EventLog*>> units;
    for (const Case& c : cases) {
        Animator& animator = Make(SwingController(true), {"Raise", "Shoot", "Lower"});
        animator.SetSpeed(c.speed);
        units.emplace_back(&animator, log);
    }
    engine.StepFrames(100, 0.0125f);  // 1.25 s in exact 12.5 ms frames
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i].second->calls, cases[i].expected) << "speed " << cases[i].speed;
        // Normalized time keeps counting over loops instead of wrapping to 0: after 1.25 s at
        // speed 2 it is 2.5, two passes and a half.
        EXPECT_NEAR(units[i].first->GetCurrentStateInfo().normalizedTime, 1.25f * cases[i].speed, 1e-4f);
    }
}

TEST_F(AnimatorTest, OneFrameSpanningSeveralEventsFiresEachOncePerPass) {
    Animator& animator = Make(SwingController(true), {"Raise", "Shoot", "Lower"});
    // Ends at 0.2, short of Raise at 0.25, so the next frame has to deliver both Raise and Shoot.
    // Events carry the game time of the frame that fires them, hence Raise@500 rather than
    // Raise@250.
    engine.Step(0.2f);
    engine.Step(0.3f);  // 0.2 - 0.5: two events in one frame
    engine.Step(0.3f);  // 0.5 - 0.8
    engine.Step(0.3f);  // 0.8 - 1.1: wraps, nothing due
    engine.Step(0.3f);  // 1.1 - 1.4: Raise of the second pass
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Raise@500", "Shoot@500", "Lower@800", "Raise@1400"}));

    log->calls.clear();
    // Clip time runs from 1.4 to 3.4, which passes Shoot 1.5, Lower 1.75, Raise 2.25, Shoot 2.5,
    // Lower 2.75 and Raise 3.25. Tick is called directly, without the engine, so game time stands
    // still and only the names are compared.
    animator.Tick(2.0f);  // two whole passes in one update: every event twice, in time order
    EXPECT_EQ(log->calls.size(), 6u);
    EXPECT_EQ(log->calls[0].substr(0, 5), "Shoot");
    EXPECT_EQ(log->calls[5].substr(0, 5), "Raise");
}

TEST_F(AnimatorTest, NonLoopingClipFiresOnceAndHoldsPastItsEnd) {
    Animator& animator = Make(SwingController(false), {"Raise", "Shoot", "Lower"});
    // Three seconds on a clip of one second: the events must not come again in seconds two and
    // three, while normalized time still grows to 3.0. With 0.1 s frames, Raise at 0.25 is
    // reported at 300 and Lower at 0.75 at 800.
    engine.StepFrames(30, 0.1f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Raise@300", "Shoot@500", "Lower@800"}));
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesClipTimeAndEvents) {
    Animator& animator = Make(SwingController(true), {"Raise", "Shoot", "Lower"});
    engine.Step(0.2f);
    // Set when Raise is only 0.05 s away, so any leak of unscaled time during the 50 frames would
    // fire it.
    Time::SetTimeScale(0.0f);
    engine.StepFrames(50, 0.1f);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
    // The frozen frames add nothing to game time either, so the next 0.1 s frame ends at 300 ms
    // and fires Raise there.
    Time::SetTimeScale(1.0f);
    engine.Step(0.1f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Raise@300"}));
}

TEST_F(AnimatorTest, EventAtTimeZeroFiresOnEntryAndEachLoop) {
    auto c = std::make_shared<AnimatorController>("Pulse");
    // An event at 0 has no earlier moment from which clip time could cross it, so entry needs its
    // own handling. The first Beat fires in the first update, when game time is already 100 ms;
    // later ones fall on the loop points at 500 and 1000.
    c->AddState("Pulse", {"Pulse", 0.5f, true, {{0.0f, "Beat", 2.5f}}});
    Make(c, {"Beat"});
    engine.StepFrames(10, 0.1f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Beat@100", "Beat@500", "Beat@1000"}));
    EXPECT_FLOAT_EQ(log->lastFloat, 2.5f);
    // Outside an operation there is no firing event, even right after frames that fired some.
    EXPECT_EQ(Animator::FiringEvent(), nullptr);
}

// Behaviours modelled on the unit attack cadence: entering the attack state starts a wait of
// 1 / "Fire Rate"; the wait state counts it down on game time, whatever the playback speed.
class StartWait : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override {
        // Reads the rate at the moment of entry, so a later change counts from the next entry on:
        // a rate of 4 gives 0.25 s. "Fire Rate" must not be 0, or the wait would be infinite and
        // CountDown could not bring it down.
        a.SetFloat("RemainingTime", 1.0f / a.GetFloat("Fire Rate"));
        ++entries;
    }
    int entries = 0;
};

class CountDown : public StateMachineBehaviour {
public:
    void OnStateUpdate(Animator& a, const AnimatorStateInfo&) override {
        float left = a.GetFloat("RemainingTime");
        // The same limit as in the Wait to Attack transition. Repeated subtraction can leave a
        // tiny remainder instead of 0, and the limit keeps that from costing an extra frame.
        if (left < 1e-6f) return;
        // Uses the engine's frame time, not the Animator's speed, which is why a faster playback
        // leaves the wait as long as before.
        a.SetFloat("RemainingTime", left - Time::DeltaTime());
    }
};

// Holding "AnimationId" at 2 makes the unit cycle Attack, Wait, Attack. Idle comes first and is
// the state a fresh Animator starts in.
std::shared_ptr<AnimatorController> UnitController() {
    auto c = std::make_shared<AnimatorController>("Unit");
    c->AddInt("AnimationId").AddFloat("Fire Rate", 1.0f).AddFloat("RemainingTime");
    c->AddState("Idle", {"Idle", 1.0f, true});
    c->AddState("Run", {"Run", 0.6f, true});
    c->AddState("Attack", {"Attack", 0.5f, false, {{0.3f, "Shoot"}}}).AddBehaviour<StartWait>();
    c->AddState("Wait", {"Ready", 1.0f, true}).AddBehaviour<CountDown>();
    c->AddState("Death", {"Death", 1.0f, false});
    // An empty source name means the transition applies from whatever state is current. Attack has
    // no such transition: with "AnimationId" at 2 it would pull the unit out of Wait at once and
    // skip the countdown.
    c->AddTransition("", "Idle").When("AnimationId", ConditionMode::Equals, 0);
    c->AddTransition("", "Run").When("AnimationId", ConditionMode::Equals, 1);
    c->AddTransition("", "Death").When("AnimationId", ConditionMode::Equals, 3);
    c->AddTransition("Idle", "Attack").When("AnimationId", ConditionMode::Equals, 2);
    c->AddTransition("Run", "Attack").When("AnimationId", ConditionMode::Equals, 2);
    // Exit time is normalized, so 1.0 is the end of the clip: 0.5 s at speed 1 and 0.25 s at speed
    // 2.
    c->AddTransition("Attack", "Wait").AfterExitTime(1.0f);
    // Both conditions must hold together. "RemainingTime" was set on entering Attack and is
    // counted down only in Wait, so the full wait follows the clip.
    c->AddTransition("Wait", "Attack")
        .When("AnimationId", ConditionMode::Equals, 2)
        .When("RemainingTime", ConditionMode::Less, 1e-6f);
    return c;
}

// Beside a behaviour that acts only on entry (and so is no longer called every frame), one that
// acts every frame keeps being called, also once the state is left and entered again.
class CountTicks : public StateMachineBehaviour {
public:
    void OnStateUpdate(Animator& a, const AnimatorStateInfo&) override { a.SetFloat("Ticks", a.GetFloat("Ticks") + 1.0f); }
};

class CountEntries : public StateMachineBehaviour {
public:
    // Counts in a parameter rather than a field, so the test can read it from the Animator without
    // reaching the behaviour object.
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override { a.SetInteger("Entries", a.GetInteger("Entries") + 1); }
};

TEST_F(AnimatorTest, EveryFrameBehavioursRunBesideEntryOnlyOnesAcrossReentries) {
    auto c = std::make_shared<AnimatorController>("Ticker");
    c->AddInt("AnimationId").AddInt("Entries").AddFloat("Ticks");
    c->AddState("Hold", {"Hold", 1.0f, true}).AddBehaviour<CountEntries>().AddBehaviour<CountTicks>();
    c->AddState("Away", {"Away", 1.0f, true});
    c->AddTransition("Hold", "Away").When("AnimationId", ConditionMode::Equals, 1);
    c->AddTransition("Away", "Hold").When("AnimationId", ConditionMode::Equals, 0);
    Animator& animator = Make(c);
    engine.StepFrames(10, 0.1f);
    EXPECT_EQ(animator.GetFloat("Ticks"), 10.0f);

    // Ticks goes from 10 to 11 because Hold is still updated in the frame that leaves it; the
    // other four frames belong to Away.
    animator.SetInteger("AnimationId", 1);  // one more update in Hold, then the way out
    engine.StepFrames(5, 0.1f);
    EXPECT_EQ(animator.GetFloat("Ticks"), 11.0f);

    // The first of the ten frames updates Away and then switches, leaving nine for Hold: 11 + 9 =
    // 20. Entries is 2, the start and this return.
    animator.SetInteger("AnimationId", 0);  // back in after the next update in Away
    engine.StepFrames(10, 0.1f);
    EXPECT_EQ(animator.GetFloat("Ticks"), 20.0f);
    EXPECT_EQ(animator.GetInteger("Entries"), 2);
}

TEST_F(AnimatorTest, AttackCadenceIsClipPlusWaitAndFastForwardSpeedsOnlyTheClip) {
    struct Case {
        float speed;
        float fireRate;
        float expectedInterval;  // clip (0.5 s / speed) + 1 / fire rate
    };
    // The intervals are 0.5 + 0.5 = 1.0, 0.25 + 0.5 = 0.75 and 0.5 + 1.0 = 1.5 s. Doubling the
    // speed halves the clip and leaves the wait alone.
    const Case cases[] = {{1.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 0.75f}, {1.0f, 1.0f, 1.5f}};
    std::vector<EventLog*> logs;
    for (const Case& c : cases) {
        Animator& animator = Make(UnitController(), {"Shoot"});
        animator.SetFloat("Fire Rate", c.fireRate);
        animator.SetSpeed(c.speed);
        // Comes after the rate and speed are set, since StartWait reads "Fire Rate" as soon as
        // Attack is entered.
        animator.SetInteger("AnimationId", 2);
        logs.push_back(log);
    }
    // Long enough for the slowest case to reach the three shots asserted below: about 0.3, 1.8 and
    // 3.3 s.
    engine.StepFrames(800, 0.005f);  // 4 s
    for (std::size_t k = 0; k < logs.size(); ++k) {
        const Case& c = cases[k];
        const std::vector<std::string>& calls = logs[k]->calls;
        ASSERT_GE(calls.size(), 3u);
        // Reads the milliseconds back out of an entry such as "Shoot@300".
        auto at = [&](std::size_t i) { return std::stoi(calls[i].substr(calls[i].find('@') + 1)); };
        for (std::size_t i = 1; i < calls.size(); ++i) {
            // Each state change costs at most one frame (5 ms); two changes per cycle.
            EXPECT_NEAR(at(i) - at(i - 1), c.expectedInterval * 1000.0f, 12.0f)
                << "speed " << c.speed << " rate " << c.fireRate << " shot " << i;
        }
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsDoNotReenterAndRequestsSwitchStates) {
    Animator& animator = Make(UnitController());
    const int run = Animator::StringToHash("Run");
    animator.SetInteger("AnimationId", 1);
    engine.Step(0.1f);
    EXPECT_EQ(animator.GetCurrentStateInfo().nameHash, run);
    // The condition for Run still holds in all five frames. The first Step ended by entering Run
    // at 0, so 0.5 s of a 0.6 s clip has played; re-entering would have kept it near 0.
    engine.StepFrames(5, 0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Run"));
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.5f / 0.6f, 1e-4f);  // not restarted each frame

    animator.SetInteger("AnimationId", 3);
    engine.Step(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Death"));
}

// A state whose transitions wait only for parameters is searched again only after something could
// have changed the answer. Each case changes something after a run of frames in which no
// transition was ready; the next update must see it as a fresh search would.
struct AfterQuietFrames {
    const char* name;
    // A plain function pointer, so the lambdas given as cases must not capture anything.
    void (*change)(Animator&);
    const char* expected;
};

class AnimatorQuietTest : public AnimatorTest, public ::testing::WithParamInterface<AfterQuietFrames> {};

// Nothing leads into Side, so it is reached only by Play. From Shut two conditions must hold, from
// Side only "Open".
std::shared_ptr<AnimatorController> GateController() {
    auto c = std::make_shared<AnimatorController>("Gate");
    c->AddInt("Open").AddFloat("Level");
    c->AddState("Shut", {"Shut", 1.0f, true});
    c->AddState("Through", {"Through", 1.0f, true});
    c->AddState("Side", {"Side", 1.0f, true});
    c->AddTransition("Shut", "Through").When("Open", ConditionMode::Equals, 1).When("Level", ConditionMode::Greater, 0.5f);
    c->AddTransition("Side", "Through").When("Open", ConditionMode::Equals, 1);
    return c;
}

TEST_P(AnimatorQuietTest, AChangeAfterQuietFramesIsSeenAtTheNextUpdate) {
    Animator& animator = Make(GateController());
    // "Level" is still 0, so Shut cannot be left and the five frames are quiet ones, which the
    // ASSERT confirms before the change is made.
    animator.SetInteger("Open", 1);  // one condition of two
    engine.StepFrames(5, 0.1f);
    ASSERT_TRUE(animator.GetCurrentStateInfo().IsName("Shut"));
    GetParam().change(animator);
    engine.Step(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName(GetParam().expected));
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and wants each to be unique.
INSTANTIATE_TEST_SUITE_P(
    Changes, AnimatorQuietTest,
    ::testing::Values(AfterQuietFrames{"TheOtherCondition", [](Animator& a) { a.SetFloat("Level", 1.0f); }, "Through"},
                      AfterQuietFrames{"AValueSetAndTakenBack",
                                       [](Animator& a) {
                                           // Only the value present at the update counts: "Level"
                                           // is back at 0 by then, so the new search must again
                                           // find nothing ready.
                                           a.SetFloat("Level", 1.0f);
                                           a.SetFloat("Level", 0.0f);
                                       },
                                       "Shut"},
                      AfterQuietFrames{"PlayedIntoAnotherState", [](Animator& a) { a.Play("Side"); }, "Through"},
                      AfterQuietFrames{"RebindAndReady",
                                       [](Animator& a) {
                                           // Both parameters are written after Rebind, so the
                                           // outcome does not depend on either surviving it.
                                           a.Rebind();
                                           a.SetInteger("Open", 1);
                                           a.SetFloat("Level", 1.0f);
                                       },
                                       "Through"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EachAnimatorOwnsItsBehavioursAndPlayReentersAState) {
    auto controller = UnitController();
    Animator& a = Make(controller);
    Animator& b = Make(controller);
    // Play enters the state at once: the values below are read without any engine step in between.
    a.Play("Attack");
    a.Play("Attack");
    b.Play("Attack");
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Attack"));
    EXPECT_NEAR(a.GetFloat("RemainingTime"), 1.0f, 1e-6f);
    a.SetFloat("Fire Rate", 4.0f);
    // Playing the state that is already current enters it again, here halfway in, and StartWait
    // recomputes 1 / 4 = 0.25.
    a.Play("Attack", 0.5f);
    EXPECT_NEAR(a.GetFloat("RemainingTime"), 0.25f, 1e-6f);
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-6f);
    EXPECT_NEAR(b.GetFloat("RemainingTime"), 1.0f, 1e-6f);  // b's parameters and behaviours are its own
}

TEST_F(AnimatorTest, DisableStopsItAndEnableStartsOverUnlessKept) {
    Animator& animator = Make(UnitController());
    animator.SetInteger("AnimationId", 1);
    // The first frame only switches from Idle to Run, so three frames leave 0.2 s played. The same
    // value after three disabled frames shows that time stood still.
    engine.StepFrames(3, 0.1f);
    animator.SetEnabled(false);
    engine.StepFrames(3, 0.1f);
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.2f / 0.6f, 1e-4f);

    // Without the keep flag, enabling returns to the first state and resets the parameters, so
    // "AnimationId" has to be set again further down.
    animator.SetEnabled(true);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(animator.GetInteger("AnimationId"), 0);

    animator.SetKeepStateOnDisable(true);
    animator.SetInteger("AnimationId", 1);
    // One frame to enter Run and one to play 0.1 s. The frame while disabled adds nothing and the
    // one after enabling brings it to 0.2 s.
    engine.StepFrames(2, 0.1f);
    animator.SetEnabled(false);
    engine.Step(0.1f);
    animator.SetEnabled(true);
    engine.Step(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Run"));
    EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.2f / 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, MistakesAreLoggedOnceAndLeftOut) {
    // Has to exist before Make, because the controller's mistakes are reported when it is set on
    // the Animator.
    CaptureLog capture;
    auto c = std::make_shared<AnimatorController>("Broken");
    c->AddInt("Id");
    c->AddState("A", {"A", 0.0f, true, {{5.0f, "Late"}}});
    c->AddTransition("A", "Nowhere");
    c->AddTransition("A", "A").When("Missing", ConditionMode::Greater, 0.0f);
    Animator& animator = Make(c, {});
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "clip 'A' of state 'A' has length 0"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'A' -> 'Nowhere' names a state that does not exist"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "unknown parameter 'Missing'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "event 'Late' at 5 s lies outside"));

    // Drops the setup messages, so the warnings counted below come from the loop alone.
    capture.Clear();
    // Each mistake is repeated in five rounds, yet each may warn only once.
    for (int i = 0; i < 5; ++i) {
        animator.SetFloat("Id", 1.0f);
        animator.SetInteger("Nope", 1);
        engine.Step(0.1f);
    }
    // Writing a float to an int parameter is refused, not converted, so "Id" keeps its 0.
    EXPECT_EQ(animator.GetInteger("Id"), 0);
    std::size_t warnings = 0;
    for (const LogLine& line : capture.Lines()) warnings += line.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 3u);  // type mismatch, unknown parameter, event without receiver
    EXPECT_TRUE(capture.Contains("event 'Late' of clip 'A' has no receiver"));

    animator.Play("Nowhere");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no state 'Nowhere'"));
    // A negative speed is rejected and the previous one, here the default of 1, stays.
    animator.SetSpeed(-1.0f);
    EXPECT_EQ(animator.GetSpeed(), 1.0f);
}

TEST_F(AnimatorTest, DestroyingTheObjectFromAnEventStopsTheUpdate) {
    auto c = std::make_shared<AnimatorController>("Once");
    // Both events lie within the first 0.3 s frame, so "After" is already due when "Die" destroys
    // the object. The update must stop between the two.
    c->AddState("A", {"A", 1.0f, true, {{0.1f, "Die"}, {0.2f, "After"}}});
    GameObject& go = GameObject::Create("Unit");
    int after = 0;
    EventLog& events = go.AddComponent<EventLog>();
    events.BindOperation("Die", [&go] { Destroy(go); });
    events.BindOperation("After", [&after] { ++after; });
    go.AddComponent<Animator>().SetController(c);
    engine.Step(0.3f);
    engine.Step(0.3f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine.GetService<AnimationSystem>().Count(), 0u);
}

TEST_F(AnimatorTest, AnEventThatSwitchesTheAnimatorOffEndsItsUpdate) {
    struct Case {
        const char* name;
        // `holder` is the parent of the Animator's object, so the first case switches the Animator
        // off indirectly, through the hierarchy.
        void (*off)(GameObject& holder, Animator&);
    } cases[] = {
        {"its parent deactivated", [](GameObject& holder, Animator&) { holder.SetActive(false); }},
        {"the Animator disabled", [](GameObject&, Animator& animator) { animator.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        auto controller = std::make_shared<AnimatorController>("Once");
        controller->AddState("A", {"A", 1.0f, true, {{0.1f, "Off"}, {0.2f, "After"}}});
        GameObject& holder = GameObject::Create("Holder");
        GameObject& unit = GameObject::Create("Unit", holder.GetTransform());
        int after = 0;
        EventLog& events = unit.AddComponent<EventLog>();
        Animator& animator = unit.AddComponent<Animator>();
        events.BindOperation("Off", [&] { c.off(holder, animator); });
        events.BindOperation("After", [&after] { ++after; });
        animator.SetController(controller);
        engine.Step(0.3f);  // both events fall in this one update
        EXPECT_EQ(after, 0) << c.name;
        EXPECT_EQ(engine.GetService<AnimationSystem>().Count(), 0u) << c.name;
        // Clears the case away and gives the engine a frame, so the next one starts without
        // leftovers.
        Destroy(holder);
        engine.Step(0.1f);
    }
}

TEST_F(AnimatorTest, HierarchyChangesDecideWhetherTheAnimatorIsDriven) {
    // The Animator sits on a child of `holder`; each case rearranges the hierarchy, then one 0.1 s
    // frame shows whether it was advanced.
    struct World {
        GameObject& holder;
        GameObject& other;
        GameObject& unit;
        Animator& animator;
    };
    struct Case {
        const char* name;
        void (*change)(World&);
        bool driven;
    } cases[] = {
        {"nothing", [](World&) {}, true},
        {"moved under another active parent", [](World& w) { w.unit.GetTransform().SetParent(&w.other.GetTransform()); },
         true},
        {"moved under an inactive parent",
         [](World& w) {
             w.other.SetActive(false);
             w.unit.GetTransform().SetParent(&w.other.GetTransform());
         },
         false},
        {"moved under an inactive parent and back to the root",
         [](World& w) {
             w.other.SetActive(false);
             w.unit.GetTransform().SetParent(&w.other.GetTransform());
             w.unit.GetTransform().SetParent(nullptr);
         },
         true},
        {"its parent deactivated", [](World& w) { w.holder.SetActive(false); }, false},
        {"its parent deactivated and activated again",
         [](World& w) {
             w.holder.SetActive(false);
             w.holder.SetActive(true);
         },
         true},
        {"disabled and enabled again", [](World& w) {
             w.animator.SetEnabled(false);
             w.animator.SetEnabled(true);
         },
         true},
        {"disabled", [](World& w) { w.animator.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        GameObject& holder = GameObject::Create("Holder");
        GameObject& other = GameObject::Create("Other");
        GameObject& unit = GameObject::Create("Unit", holder.GetTransform());
        Animator& animator = unit.AddComponent<Animator>();
        animator.SetController(SwingController(true));
        engine.Step(0.1f);
        ASSERT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.1f, 1e-4f) << c.name;

        // Bundles references, so a change acts on the objects of the current case and one
        // signature serves all the cases.
        World world{holder, other, unit, animator};
        c.change(world);
        // Read after the change, because disabling and enabling starts the clip over. Taken
        // earlier it would be 0.1, and a restarted Animator, also at 0.1 after the step, would
        // look as if it had not moved.
        const float before = animator.GetCurrentStateInfo().normalizedTime;
        engine.Step(0.1f);
        // A driven frame adds 0.1 and an idle one 0, so the margin of 0.05 separates them without
        // depending on rounding.
        EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime > before + 0.05f, c.driven) << c.name;
        EXPECT_EQ(engine.GetService<AnimationSystem>().Count(), c.driven ? 1u : 0u) << c.name;
        // The unit is destroyed on its own because a case may have moved it out of `holder`. A
        // driven Animator left behind would raise the Count of the next case.
        Destroy(unit);
        Destroy(holder);
        Destroy(other);
        engine.Step(0.1f);
    }
}

TEST(AnimatorHash, OneHashForEveryNameAndAutoAddedService) {
    // The second name is put together at run time, so equality shows that the hash depends on the
    // characters and not on where the string is stored.
    EXPECT_EQ(Animator::StringToHash("AnimationId"), Animator::StringToHash(std::string("Animation") + "Id"));
    EXPECT_NE(Animator::StringToHash("Fire Rate"), Animator::StringToHash("fire rate"));
    EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("RemainingTime"));
    // The literal is larger than a signed 32-bit int can hold; the cast wraps it to -2128831035.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));

    // A bare engine instead of the fixture, whose constructor would add the service itself. Here
    // adding an Animator has to bring it in, and the Animator is counted before any frame has run.
    Engine engine;
    GameObject::Create("Unit").AddComponent<Animator>();
    ASSERT_NE(engine.FindService<AnimationSystem>(), nullptr);
    EXPECT_EQ(engine.GetService<AnimationSystem>().Count(), 1u);
}

}  // namespace
}  // namespace platform
