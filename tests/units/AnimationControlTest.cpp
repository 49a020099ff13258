// The attack cadence of the unit controllers and the AnimationsManager / AnimationEventsReceiver
// entry points, on a bare animated object.

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "units/Agent.h"
#include "units/AnimationEventsReceiver.h"
#include "units/AnimationsManager.h"
#include "units/UnitControllers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarnhold::testing {
namespace {

// The step by which the tests here advance the engine, 60 to a second. Shots and state changes are
// seen only at these steps, so the timing tolerances are given as multiples of it.
constexpr float kFrame = 1.0f / 60.0f;

/// Writes down the game time of every `Shoot` event the model receives.
class ShootLog final : public platform::Component {
public:
    // Binds the event name to a callback, so a Shoot event fired by the attack clip ends up as a
    // time stamp and the gaps between shots can be measured.
    ShootLog() {
        BindOperation("Shoot", [this] { times.push_back(platform::Time::GameTime()); });
    }
    std::vector<float> times;
};

// A main animator with its manager and one extra animator on a child object. The extra one uses
// the soldier controller whichever controller is passed in, and lets a test see which settings
// reach all animators and which only the main one. The pointers refer to objects living in the
// engine, so an engine must exist first and outlast the model.
struct Model {
    explicit Model(std::shared_ptr<const platform::AnimatorController> controller) {
        platform::GameObject& object = platform::GameObject::Create("Model");
        animator = &object.AddComponent<platform::Animator>();
        animator->SetController(std::move(controller));
        extra = &platform::GameObject::Create("Extra", object.GetTransform()).AddComponent<platform::Animator>();
        extra->SetController(SoldierController());
        // The log sits on the main animator's object and the child has none, so the recorded times
        // are meant to be those of the main model.
        shoots = &object.AddComponent<ShootLog>();
        manager = &object.AddComponent<AnimationsManager>();
        manager->animator = animator;
        manager->extraAnimators = {platform::Ref<platform::Animator>(extra)};
    }
    platform::Animator* animator;
    platform::Animator* extra;
    ShootLog* shoots;
    AnimationsManager* manager;
};

// Controller and clip times are held as function pointers and called inside the test, so nothing
// is built while the cases are being registered, before an engine exists.
struct CadenceCase {
    const char* name;
    std::shared_ptr<const platform::AnimatorController> (*controller)();
    UnitClipTimes (*times)();
    float fireRate;
    float playbackSpeed;
};

class AttackCadence : public ::testing::TestWithParam<CadenceCase> {
protected:
    platform::Engine engine;
};

TEST_P(AttackCadence, IsTheClipUpToShootPlusOneOverFireRateAtPlaybackSpeed) {
    const CadenceCase& c = GetParam();
    engine.AddService<platform::AnimationSystem>();
    Model model(c.controller());
    model.manager->SetFireRate(c.fireRate);
    model.manager->SetAnimatorSpeed(c.playbackSpeed);
    model.manager->Run();
    // Ten frames of running set the starting point: the first Attack request comes at 10 * kFrame,
    // which the last check subtracts from the first shot's time.
    engine.StepFrames(10, kFrame);
    ASSERT_TRUE(model.shoots->times.empty()) << "running never attacks";

    // A unit in range asks for Attack every physics step; that must not restart the pause.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        model.manager->Attack();
        engine.Step(kFrame);
    }
    const std::vector<float>& times = model.shoots->times;
    // Three shots give at least two gaps, so the check covers a repeating rhythm and not just a
    // single pause.
    ASSERT_GE(times.size(), 3u);
    // Playback speed divides the clip and the pause alike. The soldier's 0.6 s clip at rate 1
    // gives 0.6 + 1 = 1.6 s between shots, and at rate 2 it gives 0.6 + 0.5 = 1.1 s.
    const float expected = (c.times().attackLength + 1.0f / c.fireRate) / c.playbackSpeed;
    // Starts at 1 because each shot is compared with the one before it. The allowance of 2.5
    // frames is about 0.042 s.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], expected, 2.5f * kFrame) << "between shots " << i << " and " << i + 1;
    // The first blow lands one clip after the request: Run cleared the pause.
    EXPECT_NEAR(times[0] - 10 * kFrame, c.times().attackLength / c.playbackSpeed, 2.5f * kFrame);
}

// The rows vary fire rate and playback speed separately, so a mistake in either divisor shows. For
// the archer the pause is 1 / 0.8 = 1.25 s, played at speed 3 in about 0.417 s.
INSTANTIATE_TEST_SUITE_P(
    UnitKinds, AttackCadence,
    ::testing::Values(CadenceCase{"SoldierAtRateOne", &SoldierController, &SoldierClipTimes, 1.0f, 1.0f},
                      CadenceCase{"SoldierAtRateTwo", &SoldierController, &SoldierClipTimes, 2.0f, 1.0f},
                      CadenceCase{"ArcherFastForwardedThreeTimes", &ArcherController, &ArcherClipTimes, 0.8f, 3.0f},
                      CadenceCase{"DinoAtDoubleSpeed", &DinoController, &DinoClipTimes, 0.7f, 2.0f}),
    [](const ::testing::TestParamInfo<CadenceCase>& info) { return std::string(info.param.name); });

class AnimationsManagerTest : public ::testing::Test {
protected:
    AnimationsManagerTest() { engine.AddService<platform::AnimationSystem>(); }
    platform::Engine engine;
};

TEST_F(AnimationsManagerTest, AttackStateStartsAPauseOfOneOverFireRate) {
    Model model(SoldierController());
    model.manager->SetFireRate(2.0f);
    model.manager->Attack();
    engine.Step(kFrame);
    EXPECT_TRUE(model.animator->GetCurrentStateInfo().IsName("Attack"));
    // A fire rate of 2 gives 1 / 2 = 0.5 s. The full value is still there after the frame that
    // entered Attack, so none of the pause has been used up yet.
    EXPECT_FLOAT_EQ(model.animator->GetFloat(AnimationsManager::RemainingTimeHash()), 0.5f);
}

TEST_F(AnimationsManagerTest, IdleRunAndDeathClearThePauseOnTheMainControllerOnly) {
    using Request = void (AnimationsManager::*)();
    // Attack is the one request that must leave the pause alone. Units repeat it while in range,
    // and clearing the pause each time would let them strike without waiting.
    const struct {
        Request request;
        AnimationsManager::Animations animation;
        bool clears;
    } cases[] = {
        {&AnimationsManager::Idle, AnimationsManager::Animations::Idle, true},
        {&AnimationsManager::Run, AnimationsManager::Animations::Run, true},
        {&AnimationsManager::Death, AnimationsManager::Animations::Death, true},
        {&AnimationsManager::Attack, AnimationsManager::Animations::Attack, false},
    };
    Model model(SoldierController());
    for (const auto& c : cases) {
        // Set again for every row, since the row before may have cleared it. The engine is not
        // stepped in this test, so the values read below come from the request alone.
        model.animator->SetFloat(AnimationsManager::RemainingTimeHash(), 0.7f);
        model.extra->SetFloat(AnimationsManager::RemainingTimeHash(), 0.7f);
        (model.manager->*c.request)();
        EXPECT_EQ(model.manager->CurrentAnimation(), c.animation);
        EXPECT_EQ(model.animator->GetInteger(AnimationsManager::AnimationIdHash()), static_cast<int>(c.animation));
        EXPECT_EQ(model.extra->GetInteger(AnimationsManager::AnimationIdHash()), static_cast<int>(c.animation));
        EXPECT_FLOAT_EQ(model.animator->GetFloat(AnimationsManager::RemainingTimeHash()), c.clears ? 0.0f : 0.7f);
        // The extra animator receives the animation id but keeps its 0.7 in every row, including
        // those that clear the main one.
        EXPECT_FLOAT_EQ(model.extra->GetFloat(AnimationsManager::RemainingTimeHash()), 0.7f);
    }
}

TEST_F(AnimationsManagerTest, FireRateGoesToTheMainControllerAndSpeedToAll) {
    Model model(SoldierController());
    model.manager->SetFireRate(3.0f);
    model.manager->SetAnimatorSpeed(2.0f);
    EXPECT_FLOAT_EQ(model.animator->GetFloat(AnimationsManager::FireRateHash()), 3.0f);
    // Still 1, so the rate of 3 did not reach the extra animator, while the speed below reaches
    // both.
    EXPECT_FLOAT_EQ(model.extra->GetFloat(AnimationsManager::FireRateHash()), 1.0f);
    EXPECT_FLOAT_EQ(model.animator->GetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(model.extra->GetSpeed(), 2.0f);
}

// Fast-forward shortens the pause as it shortens the clips: a unit at 3x strikes three times as
// often, as its tower spawns three times as often.
TEST_F(AnimationsManagerTest, WaitingRunsAtPlaybackSpeed) {
    Model model(SoldierController());
    model.manager->SetFireRate(1.0f);
    model.manager->Attack();
    engine.Step(kFrame);
    // Raised only after Attack has begun and the pause is set to 1 s, so the test sees the
    // countdown itself speed up.
    model.manager->SetAnimatorSpeed(3.0f);
    // Through the attack clip (0.6 s at speed 3 = 0.2 s) into the waiting state.
    engine.StepFrames(15, kFrame);
    // Fifteen frames at speed 3 play 0.75 s, past the 0.6 s clip but well short of the end of the
    // 1 s pause, so the unit is still waiting.
    ASSERT_TRUE(model.animator->GetCurrentStateInfo().IsName("Wait"));
    const float before = model.animator->GetFloat(AnimationsManager::RemainingTimeHash());
    engine.StepFrames(6, kFrame);
    // Six frames last 0.1 s, and at speed 3 they must take 0.3 s off the pause.
    EXPECT_NEAR(before - model.animator->GetFloat(AnimationsManager::RemainingTimeHash()), 3.0f * 6 * kFrame, 1e-4f);
}

TEST(AnimationEventsReceiverTest, WeaponEventsReachTheUnitUnlessCallsAreIgnored) {
    for (const bool ignore : {false, true}) {
        // A new engine for each pass, so no object from the first pass is left in the second.
        platform::Engine engine;
        platform::GameObject& root = platform::GameObject::Create("Unit");
        Agent& unit = root.AddComponent<Agent>();
        platform::GameObject& weapon = platform::GameObject::Create("Weapon", root.GetTransform());
        unit.weaponInHand = &weapon;
        platform::GameObject& model = platform::GameObject::Create("Model", root.GetTransform());
        auto& receiver = model.AddComponent<AnimationEventsReceiver>();
        receiver.agent = &unit;
        receiver.ignoreCalls = ignore;

        // The weapon is put in the opposite state before each message, so a message that does
        // nothing cannot look like one that worked.
        weapon.SetActive(false);
        // SendMessage must return true in both passes: with ignoreCalls set the receiver still
        // takes the message and merely leaves the unit alone.
        EXPECT_TRUE(model.SendMessage("EnableWeaponInHand"));
        EXPECT_EQ(weapon.IsActiveSelf(), !ignore);
        weapon.SetActive(true);
        EXPECT_TRUE(model.SendMessage("Shoot"));
        // Shoot hides the weapon in hand even though this unit has no target. With calls ignored
        // it stays visible.
        EXPECT_EQ(weapon.IsActiveSelf(), ignore) << "ignoreCalls " << ignore;
        weapon.SetActive(true);
        EXPECT_TRUE(model.SendMessage("DisableWeaponInHand"));
        EXPECT_EQ(weapon.IsActiveSelf(), ignore);
    }
}

}  // namespace
}  // namespace tarnhold::testing
