// The player's controls and the turrets in a real level: pointer input through the kit's
// controllers on the camera, balls and shells as Bullet bodies and trigger volumes, targets
// standing or walking on the Recast surface.

#include "SampleTestSupport.h"

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvHitTextEvent.h"
#include "kit/curves/QvBezierCurve.h"
#include "kit/input/QvPointerControllers.h"
#include "kit/tutorial/QvTutorialButton.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "sample/play/PlayerControls.h"
#include "sample/play/Projectile.h"
#include "sample/play/SampleTemplates.h"
#include "sample/play/Turret.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sample_testing;

// Shares a recorder of damage and one of hit texts between the tests, so that they can check how
// often something was hit and not only the health that is left.
class ControlsTest : public SampleLevelTest {
protected:
    // The first level holds its first target at the middle gate while the lesson runs: a target
    // that stands still, out of the turrets' reach.
    sample::Target& HeldTarget() {
        sample::LevelPlay& level = Load(1);
        EXPECT_TRUE(level.held);
        EXPECT_EQ(level.StandingTargets().size(), 1u);
        sample::Target& target = *level.StandingTargets().front();
        // Adds one entry per loss of health. Two hits would leave two entries, which a look at the
        // remaining health could not tell from one bigger hit.
        target.health->onRemoveHealth.Add([this](float amount) { removed.push_back(amount); });
        return target;
    }
    std::vector<float> removed;
    HeardHitTexts heard;
};

TEST_F(ControlsTest, ATapSelectsATargetAndASwipeUpThrowsABallAlongACurveThatHitsIt) {
    sample::Target& target = HeldTarget();
    const float full = target.health->CurrentHealth();

    platform::Transform* ring = target.GetTransform().Find("Selection Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->GetGameObject().IsActiveInHierarchy());
    // Goes in as pointer input at the target's place on screen, so the whole way from the
    // controller to the selection is tested.
    Tap(OnScreen(target));
    EXPECT_TRUE(target.IsSelected());
    EXPECT_TRUE(ring->GetGameObject().IsActiveInHierarchy()) << "the kit's highlight shows the choice";
    // The outer braces make an array with one element and the inner pairs make an object: one
    // target, with its health and its selected flag.
    EXPECT_EQ(sample::DumpTargets(), (nlohmann::json{{{"health", full}, {"selected", true}}}));

    // A swipe up from the bottom of the screen, clear of the target and the ball.
    Drag({270.0f, 900.0f}, {270.0f, 760.0f}, 6);
    // Counts only the curves that are running, since a ball that was not thrown may carry a curve
    // too.
    std::vector<Quorvel::Curves::QvBezierCurve*> flying;
    for (auto* curve : engine.FindObjectsOfType<Quorvel::Curves::QvBezierCurve>())
        if (curve->IsRunning()) flying.push_back(curve);
    ASSERT_EQ(flying.size(), 1u) << "one swipe, one ball on its curve";
    // Held through a Ref because the ball has to be looked at again after many steps, in which it
    // could have been destroyed.
    platform::Ref<platform::GameObject> ball = flying.front()->GetGameObject();

    ASSERT_TRUE(StepUntil([&] { return !removed.empty(); }, 2.0f));
    // Comparing the whole list checks the amount and the number of hits at once.
    EXPECT_EQ(removed, std::vector<float>{sample::kBallDamage});
    EXPECT_FLOAT_EQ(target.health->CurrentHealth(), full - sample::kBallDamage);
    EXPECT_EQ(heard.texts, std::vector<std::string>{HitText(sample::kBallDamage)});
    EXPECT_TRUE(target.IsSelected()) << "a hit target stays the chosen one";
    // Its bar, over its head on screen, shows what is left.
    ASSERT_TRUE(target.healthBar);
    auto* fill = target.healthBar->GetTransform().Find("Fill")->GetGameObject().GetComponent<platform::UiImage>();
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), (full - sample::kBallDamage) / full);
    const glm::vec2 bar = target.healthBar->GetComponent<platform::RectTransform>()->GetScreenRect().Centre();
    const glm::vec2 body = OnScreen(target);
    // The bar may be off by 2 pixels sideways. Screen y grows downwards, so "above" means a
    // smaller y, here by more than 20 pixels.
    EXPECT_NEAR(bar.x, body.x, 2.0f);
    EXPECT_LT(bar.y, body.y - 20.0f) << "above the body";
    // The hit stopped the curve: the ball bounced off as a body of its own.
    ASSERT_TRUE(ball);
    EXPECT_FALSE(ball->GetComponent<Quorvel::Curves::QvBezierCurve>()->IsRunning());
    // No longer kinematic, so from here on the physics moves the ball and not the curve.
    EXPECT_FALSE(ball->GetComponent<platform::Rigidbody>()->IsKinematic());
    // One more second gives the bouncing ball time to touch the target again; a second contact
    // must not take health.
    StepSeconds(1.0f);
    EXPECT_EQ(removed.size(), 1u) << "a ball hits once";
}

TEST_F(ControlsTest, AHeldBallFollowsTheFingerOverTheGroundAndLetGoFliesAtTheNearestTarget) {
    sample::Target& target = HeldTarget();
    const float full = target.health->CurrentHealth();
    platform::GameObject* ball = engine.FindObjectByName("Ball");
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->GetTag(), sample::kDraggableTag);
    const glm::vec3 rest = ball->GetTransform().GetPosition();

    // Up the screen and to the left: far more than a swipe, yet the drag must not throw.
    const glm::vec2 from = OnScreen(rest), to = from + glm::vec2(-120.0f, -200.0f);
    // The press gets a frame of its own before the first move, so the ball is taken hold of where
    // it rests.
    input.QueuePointerDown(from);
    engine.Step(kFrame);
    for (int i = 1; i <= 10; ++i) {
        // Ten moves of (-12, -20) pixels, one per frame, each reckoned from the start: the fifth
        // is at (-60, -100) from it. The ball is thus dragged along and does not jump to the end
        // in one frame.
        input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 10.0f));
        engine.Step(kFrame);
    }
    const glm::vec3 dragged = ball->GetTransform().GetPosition();
    EXPECT_GT(dragged.z, rest.z + 1.0f) << "up the screen is forward on the lane";
    EXPECT_LT(dragged.x, rest.x - 0.5f);
    EXPECT_NEAR(dragged.y, rest.y, 1e-3f) << "it rolls over the ground";
    // Projects the ball's place in the world back to the screen and allows 2 pixels between it and
    // the pointer.
    EXPECT_NEAR(glm::distance(OnScreen(dragged), to), 0.0f, 2.0f) << "under the finger";
    input.QueuePointerUp(to);
    engine.Step(kFrame);
    EXPECT_FALSE(ball->GetComponent<platform::Rigidbody>()->IsKinematic()) << "let go, it is launched";

    ASSERT_TRUE(StepUntil([&] { return !removed.empty(); }, 2.0f));
    // Leaves time for a second ball to arrive, in case the long way upwards had been taken for a
    // swipe as well.
    StepSeconds(1.0f);
    EXPECT_EQ(removed, std::vector<float>{sample::kBallDamage}) << "the launch hit, and nothing was thrown besides";
    EXPECT_FLOAT_EQ(target.health->CurrentHealth(), full - sample::kBallDamage);
    // The next ball lies ready where the first one rested.
    const auto ready = engine.FindObjectsWithTag(sample::kDraggableTag);
    // Just one object has the tag, so the ball that was launched no longer counts as draggable.
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready.front()->GetTransform().GetPosition(), rest);
}

TEST_F(ControlsTest, TheTutorialsNextButtonsTeachTheTwoMovesAndThenLetTheTargetsCome) {
    sample::Target& target = HeldTarget();
    // Remembered for two checks: the target must not move at all during the lesson and must have
    // left this place after it.
    const glm::vec3 atGate = target.GetTransform().GetPosition();
    StepSeconds(3.0f);
    EXPECT_EQ(target.GetTransform().GetPosition(), atGate) << "the lesson is not a race";

    // Returns null unless exactly one button is shown, so two hints on screen at once fail the
    // test just as none does.
    auto shownButton = [&]() -> Quorvel::Tutorial::QvTutorialButton* {
        const auto shown = engine.FindObjectsOfType<Quorvel::Tutorial::QvTutorialButton>();
        return shown.size() == 1 ? shown.front() : nullptr;
    };
    auto press = [&](Quorvel::Tutorial::QvTutorialButton& button) {
        EXPECT_EQ(button.GetGameObject().GetName(), "TutorialNextButton");
        // Taps the middle of the button on screen and does not call Click, so the button must
        // really be reachable by the pointer.
        Tap(button.GetGameObject().GetComponent<platform::RectTransform>()->GetScreenRect().Centre());
    };
    // The order matters: each press has to bring up the next lesson, and the second press has to
    // leave none.
    for (const char* lesson : {"Tap a target to select it", "Swipe up to throw a ball at it"}) {
        Quorvel::Tutorial::QvTutorialButton* button = shownButton();
        ASSERT_NE(button, nullptr) << lesson;
        // The button and the text are children of the same hint, so the text is found by way of
        // the button's parent.
        const platform::Transform* hint = button->GetTransform().GetParent();
        EXPECT_EQ(hint->Find("Text")->GetGameObject().GetComponent<platform::Text>()->GetText(), lesson);
        press(*button);
    }
    EXPECT_TRUE(engine.FindObjectsOfType<Quorvel::Tutorial::QvTutorialButton>().empty()) << "every hint is gone";
    EXPECT_FALSE(play->held);
    StepSeconds(2.0f);
    // Targets walk towards smaller z, so progress shows as a drop of more than 1 within these 2
    // seconds.
    EXPECT_LT(target.GetTransform().GetPosition().z, atGate.z - 1.0f) << "the first target walks";
    EXPECT_EQ(play->SpawnedCount(), 1) << "the next one follows a spawn interval later";
    // The earlier count of 1 needs a spawn interval longer than the 2 seconds already stepped; one
    // whole interval more brings the second target.
    StepSeconds(play->settings.spawnInterval);
    EXPECT_EQ(play->SpawnedCount(), 2);
}

TEST_F(ControlsTest, TheControlsSleepBeforeThePlayBeginsAndAfterItsOutcome) {
    Open(1);
    engine.Step(kFrame);
    ASSERT_FALSE(play->HasBegun()) << "the home screen is up";
    const auto controllers = engine.FindObjectsOfType<Quorvel::Controllers::QvPointerController>();
    ASSERT_EQ(controllers.size(), 3u);
    for (auto* controller : controllers) EXPECT_FALSE(controller->isEnabled) << controller->Describe();
    platform::GameObject* ball = engine.FindObjectByName("Ball");
    ASSERT_NE(ball, nullptr);
    const glm::vec3 rest = ball->GetTransform().GetPosition();
    const glm::vec2 atBall = OnScreen(rest);
    // Starts on the ball and goes straight up by 150 pixels, so it could be read as a drag or as a
    // swipe. Neither may have an effect here.
    Drag(atBall, atBall + glm::vec2(0.0f, -150.0f));
    EXPECT_EQ(ball->GetTransform().GetPosition(), rest) << "a press on the home screen leaves the ball alone";

    PlayFromHome();
    // Asks the same three controllers as before: they are switched on and off, not created anew
    // for the play.
    for (auto* controller : controllers) EXPECT_TRUE(controller->isEnabled) << controller->Describe();
    sample::Target& target = *play->StandingTargets().front();
    Tap(OnScreen(target));
    EXPECT_TRUE(target.IsSelected());
    // Ends the hold of the lesson without going through its buttons, so that the level can run to
    // its end.
    play->Release();
    ASSERT_TRUE(StepUntil(
        [&] {
            // Takes all the health each standing target has left, on every check, so targets are
            // beaten soon after they appear. The 30 seconds leave room for all of them to spawn.
            for (sample::Target* standing : play->StandingTargets()) standing->Hit(standing->health->CurrentHealth());
            return play->GetOutcome() != sample::LevelPlay::Outcome::None;
        },
        30.0f));
    for (auto* controller : controllers) EXPECT_FALSE(controller->isEnabled) << controller->Describe();
    // The same swipe throws a ball in the first test, so if nothing flies now, it is because the
    // controllers sleep.
    Drag({270.0f, 900.0f}, {270.0f, 760.0f}, 6);
    for (auto* curve : engine.FindObjectsOfType<Quorvel::Curves::QvBezierCurve>())
        EXPECT_FALSE(curve->IsRunning()) << "no throw behind the result panel";
}

// Two targets in front of the left turret at these distances (metres); the closer one in range is
// shot, and a shell aimed at a standing target comes down on it.
struct TurretCase {
    // Distances along the lane only. The targets also stand 1 and 2.5 to the side, so 3 and 5 are
    // really about 3.16 and 5.59 away, and 5.5 and 2.5 about 5.59 and 3.54. The sideways part does
    // not change which one is closer.
    float first, second;
    int expected;  // 0 first, 1 second, -1 none
};

TEST_F(SampleLevelTest, ATurretLobsAShellAtTheClosestTargetInRange) {
    sample::LevelPlay& level = Load(2);
    auto turrets = engine.FindObjectsOfType<sample::Turret>();
    ASSERT_EQ(turrets.size(), 2u);
    // Keeps the turrets from firing by themselves, which would take health outside the measured
    // shots. Fire can still be called.
    for (auto* turret : turrets) turret->SetEnabled(false);  // fired by hand below
    sample::Turret& turret = *turrets.front();
    ASSERT_TRUE(StepUntil([&] { return level.SpawnedCount() == 2; }, 10.0f));
    std::vector<platform::Ref<sample::Target>> targets;
    // Both targets are stopped, because a shell comes down where its target stood and a walking
    // one could leave the spot.
    for (sample::Target* target : level.StandingTargets()) targets.emplace_back(target), target->Walk(false);
    ASSERT_EQ(targets.size(), 2u);

    const glm::vec3 base = turret.GetTransform().GetPosition();
    auto* rule = dynamic_cast<Quorvel::Search::QvSearchByDistance*>(turret.search->searchRule.Get());
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->searchType, Quorvel::Search::SearchType::Closest);
    // Read from the turret's own rule, so the cases beyond the range stay beyond it when the
    // setting changes.
    const float range = rule->searchableRadius;
    for (const TurretCase& c : {TurretCase{3.0f, 5.0f, 0}, TurretCase{5.5f, 2.5f, 1}, TurretCase{2.0f, range + 1.0f, 0},
                                TurretCase{range + 1.0f, range + 2.0f, -1}}) {
        SCOPED_TRACE(testing::Message() << "targets at " << c.first << " and " << c.second << " m");
        // Up the lane from the turret and off to the side, so neither shields the other.
        targets[0]->walker->agent->Warp(base + glm::vec3(1.0f, 0.0f, c.first));
        targets[1]->walker->agent->Warp(base + glm::vec3(2.5f, 0.0f, c.second));
        StepSeconds(0.1f);
        // Taken anew for each case, since damage adds up: the first target is hit in the first and
        // the third case, the second target in the second.
        const float before[2] = {targets[0]->health->CurrentHealth(), targets[1]->health->CurrentHealth()};
        EXPECT_EQ(turret.Fire(), c.expected >= 0);
        if (c.expected < 0) {
            // The case before left the first target here, so a search that finds nothing has to
            // clear it.
            EXPECT_EQ(turret.LastTarget(), nullptr);
            continue;
        }
        EXPECT_EQ(turret.LastTarget(), targets[static_cast<std::size_t>(c.expected)].Get());
        // The flight time plus 0.3 seconds, so the shell has landed before the health is compared.
        StepSeconds(turret.flightSeconds + 0.3f);
        // Looks at both targets: the chosen one loses exactly one shell's damage and the other
        // must lose nothing.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ(targets[i]->health->CurrentHealth(),
                            before[i] - (static_cast<int>(i) == c.expected ? sample::kShellDamage : 0.0f));
    }
}

}  // namespace
