// Arrows: flight, the assigned target taking the damage whatever was touched, the time-out and
// the trail's side colour.

#include "UnitsFixture.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/TrailRenderer.h"
#include "units/Arrow.h"
#include "units/ArrowSpawner.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace tarnhold::testing {
namespace {

// Fires arrows from a bare spawner, or makes them by hand, and steps the engine until they are
// gone. A weak handle tells when an arrow has ended, and the health of the units around it tells
// who was hurt. The damage belongs to the target assigned at launch, so most tests place something
// else in the way, or nothing at all, and check that only the target pays. The last two tests
// check the turning maths without an engine.
class ArrowTest : public UnitsTest {
protected:
    /// A spawner standing at `position` firing the fixture's "Arrow" template from there.
    ArrowSpawner& Spawner(const glm::vec3& position) {
        platform::GameObject& object = platform::GameObject::Create("Bow");
        object.GetTransform().SetPosition(position);
        auto& spawner = object.AddComponent<ArrowSpawner>();
        spawner.arrowTemplate = {"Arrow"};
        return spawner;
    }
};

TEST_F(ArrowTest, SpawnerStartsArrowsWorldAlignedAtItsPointWithTheAttackersLayersAndDamage) {
    Agent& target = AddStandingUnit(true, {5, 0, 5}, 100);
    ArrowSpawner& spawner = Spawner({0, 1, 0});
    // The quaternion is written w first, so this is the identity. The target stands at 45 degrees
    // to the side, yet the arrow must start unturned.
    EXPECT_EQ(spawner.FaceTarget({5, 0, 5}), glm::quat(1, 0, 0, 0));
    Arrow* arrow = spawner.InstantiateArrow(&target, kPlayerTargets, 12);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetTransform().GetPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(arrow->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(arrow->Layers(), kPlayerTargets);
    EXPECT_EQ(arrow->TargetedAgent(), &target);
    EXPECT_EQ(arrow->GetDamage(), 12);
}

TEST_F(ArrowTest, ArrowThatTouchesAnotherEnemyDamagesOnlyItsTarget) {
    // The decoy stands on the straight line to the target, 3 m out against 8 m, so the arrow
    // touches it first.
    Agent& decoy = AddStandingUnit(true, {0, 0, 3}, 100);
    Agent& target = AddStandingUnit(true, {0, 0, 8}, 100);
    Arrow* arrow = Spawner({0, 0.6f, 0}).InstantiateArrow(&target, kPlayerTargets, 25);
    ASSERT_NE(arrow, nullptr);
    // Becomes false when the arrow is destroyed, after which the raw pointer must not be followed.
    const platform::Ref<Arrow> flying(arrow);
    const float start = platform::Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return !flying; }, 1.0f));
    // At 12 m a second the 8 m to the target would take about 0.67 s, so a shorter flight must
    // have ended at the decoy.
    EXPECT_LT(platform::Time::GameTime() - start, 8.0f / 12.0f) << "the flight ended at the decoy, before the target";
    EXPECT_EQ(decoy.Health(), 100.0f);
    EXPECT_EQ(target.Health(), 75.0f);
}

TEST_F(ArrowTest, ArrowThatTimesOutWithoutTouchingAnythingStillDamagesItsLivingTarget) {
    // Too far away to be reached before the time-out, so the damage cannot come from a touch.
    Agent& target = AddStandingUnit(true, {0, 0, 35}, 100);
    Arrow* arrow = Spawner({0, 0.6f, 0}).InstantiateArrow(&target, kPlayerTargets, 25);
    ASSERT_NE(arrow, nullptr);
    const platform::Ref<Arrow> flying(arrow);
    const float destroyAfter = arrow->destroyAfter;
    const float start = platform::Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return !flying; }, 3.0f));
    const float flight = platform::Time::GameTime() - start;
    EXPECT_GT(flight, destroyAfter - kFrame);
    // The update adds up the time but a physics step ends the flight, so the arrow may outlive its
    // limit by a little: two frames and one physics step are allowed.
    EXPECT_LE(flight, destroyAfter + 2 * kFrame + platform::Time::FixedDeltaTime());
    EXPECT_EQ(target.Health(), 75.0f);
}

TEST_F(ArrowTest, DefaultArrowFliesFiveMetresASecondForAtMostTwoSeconds) {
    platform::GameObject& object = platform::GameObject::Create("Arrow");
    Arrow& arrow = object.AddComponent<Arrow>();
    const platform::Ref<Arrow> flying(arrow);
    glm::vec3 last{0.0f};
    // The 3 s bound keeps an arrow that never ends from hanging the test; the check after the loop
    // then fails instead.
    while (flying && platform::Time::GameTime() < 3.0f) {
        // Read before the frame, because the object may be gone after it. What remains is the last
        // position seen in flight.
        last = object.GetTransform().GetPosition();
        Frame();
    }
    EXPECT_FALSE(flying);
    // 5 m a second for 2 s makes 10 m. The tolerance is the distance covered in one frame plus one
    // physics step.
    EXPECT_NEAR(last.z, 10.0f, 5.0f * (kFrame + platform::Time::FixedDeltaTime()));
    EXPECT_FLOAT_EQ(last.x, 0.0f);
}

TEST_F(ArrowTest, TimePassedEqualToDestroyAfterDoesNotYetEndTheFlight) {
    platform::GameObject& object = platform::GameObject::Create("Arrow");
    Arrow& arrow = object.AddComponent<Arrow>();
    arrow.destroyAfter = 0.5f;
    const platform::Ref<Arrow> flying(arrow);
    // Steps of 0.25 s are exact in binary, so two of them add up to exactly 0.5 and the equality
    // check below is sound.
    engine.Step(0.25f);
    engine.Step(0.25f);
    ASSERT_EQ(arrow.TimePassed(), 0.5f);
    // Called with the time passed equal to the limit, which shows that the flight ends only when
    // the time is greater.
    arrow.FixedUpdate();
    EXPECT_FALSE(arrow.HasEnded());
    engine.Step(0.25f);  // its physics steps still see 0.5; its update makes it 0.75
    EXPECT_FALSE(arrow.HasEnded());
    // A physics step now sees 0.75, past the limit of 0.5, and removes the arrow. Only the weak
    // handle may be used from here on.
    engine.Step(0.02f);
    EXPECT_FALSE(flying);
}

TEST_F(ArrowTest, TargetDestroyedInFlightLeavesTheArrowFlyingStraightAndDamagingNothing) {
    Agent& target = AddStandingUnit(true, {6, 0, 30}, 100);
    Agent& bystander = AddStandingUnit(true, {-10, 0, 0}, 100);
    Arrow* arrow = Spawner({0, 0.6f, 0}).InstantiateArrow(&target, kPlayerTargets, 25);
    ASSERT_NE(arrow, nullptr);
    const platform::Ref<Arrow> flying(arrow);
    // Gives the arrow a few frames to start turning toward its target, which stands off to the
    // side.
    Frame(3);
    platform::Destroy(target.GetGameObject());
    Frame();
    // Taken after the target is gone. Any later change would mean that the arrow is still steering
    // at something.
    const glm::quat heading = arrow->GetTransform().GetRotation();
    Frame(20);
    ASSERT_TRUE(flying);
    EXPECT_EQ(arrow->GetTransform().GetRotation(), heading);
    ASSERT_TRUE(StepUntil([&] { return !flying; }, 3.0f));
    EXPECT_EQ(bystander.Health(), 100.0f);
}

TEST_F(ArrowTest, BoxModeEndsOnAnyLayerAndStillHurtsOnlyTheTarget) {
    Agent& target = AddStandingUnit(true, {0, 0, 20}, 100);
    // The wall stays on layer 0, outside the arrow's target layers, so only box mode can make it
    // stop the flight.
    platform::GameObject& wall = platform::GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0.5f, 4});
    wall.AddComponent<platform::BoxCollider>().SetSize({6, 3, 0.5f});
    Arrow* arrow = Spawner({0, 0.6f, 0}).InstantiateArrow(&target, kPlayerTargets, 25);
    ASSERT_NE(arrow, nullptr);
    // Set after launch but before the first frame, so the whole flight runs in box mode.
    arrow->boxCollision = true;
    arrow->boxSize = {0.1f, 0.1f, 0.3f};
    arrow->useYRot = false;
    const platform::Ref<Arrow> flying(arrow);
    // At 12 m a second, 1 s is not enough to cover the 20 m to the target, so an arrow that ends
    // in time was stopped by the wall.
    ASSERT_TRUE(StepUntil([&] { return !flying; }, 1.0f)) << "the wall on layer 0 should stop a box-mode arrow";
    EXPECT_EQ(target.Health(), 75.0f);
}

TEST_F(ArrowTest, TrailIsRedOnlyForTheRedTargetLayers) {
    gm->redAgentArrowTrail = platform::MakeMaterial("RedTrail");
    gm->blueAgentArrowTrail = platform::MakeMaterial("BlueTrail");
    Agent& target = AddStandingUnit(true, {0, 0, 10}, 100);
    ArrowSpawner& spawner = Spawner({0, 0.6f, 0});
    const struct {
        std::uint32_t layers;
        const platform::MaterialPtr& expected;
    } cases[] = {{kEnemyTargets, gm->redAgentArrowTrail}, {kPlayerTargets, gm->blueAgentArrowTrail},
                 {kEnemyTargets | 1u, gm->blueAgentArrowTrail}};
    // The last row adds the bit of layer 0 to the enemy targets and must come out blue: red needs
    // an exact match of the layers, not just an overlap.
    for (const auto& c : cases) {
        Arrow* arrow = spawner.InstantiateArrow(&target, c.layers, 1);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->trailRenderer->GetSharedMaterial(), c.expected) << "layers " << c.layers;
        platform::Destroy(arrow->GetGameObject());
    }
}

TEST_F(ArrowTest, CoinsArePaidWhenTheArcherShootsEvenIfTheArrowLandsOnADeadTarget) {
    TowerData data = Data(false, "Archer");
    // One archer at a time and 100 s between spawns leave a single shooter, so exactly one reward
    // of 11 is expected.
    data.maxAgentsAtATime = 1;
    data.spawnInSeconds = 100.0f;
    data.attackReward = 11;
    AddTower(false, {0, 0, -15}, data);
    AddTower(true, {0, 0, 25}, QuietData(true));
    Agent& victim = AddStandingUnit(true, {0, 0, -4}, 100);
    const int coinsBefore = GameManager::StorageCash();

    hub->BattleButtonPressed();
    ASSERT_TRUE(StepUntil([&] { return arrows > 0; }, 10.0f)) << "the archer never shot";
    // Checked as soon as the arrow exists, before it can land, which ties the payment to the shot.
    EXPECT_EQ(GameManager::StorageCash(), coinsBefore + 11);
    EXPECT_EQ(GameManager::InLevelCash, 11);
    // Kills the victim while the arrow is in the air. The landing must then neither change its
    // health nor pay again.
    victim.ReceiveDamage(1000);
    const std::vector<Arrow*> inFlight = platform::FindObjectsOfType<Arrow>();
    // With exactly one arrow in the scene, the handle below is sure to follow the one that was
    // just paid for.
    ASSERT_EQ(inFlight.size(), 1u);
    const platform::Ref<Arrow> flying(inFlight[0]);
    ASSERT_TRUE(StepUntil([&] { return !flying; }, 3.0f));
    EXPECT_EQ(victim.Health(), 0.0f);
    EXPECT_EQ(GameManager::InLevelCash, 11) << "a landing earns nothing more";
}

TEST(LookRotationTest, LevelDirectionsTurnAsTheLookMatrixDoes) {
    // Level directions take a shortcut; it must give the look matrix's quaternion, sign included,
    // all the way round (both branches of the shortcut, and the directions straight behind).
    for (int step = 0; step < 72; ++step) {
        // 72 steps of 5 degrees cover the full circle. The extra 0.3 degrees keeps the directions
        // off the exact axes; straight behind is checked separately below.
        const float angle = glm::radians(5.0f * static_cast<float>(step) + 0.3f);
        // Different lengths show that the input need not be normalised and that its length does
        // not affect the turn.
        for (float length : {0.2f, 1.0f, 7.5f}) {
            const glm::vec3 direction(std::sin(angle) * length, 0.0f, std::cos(angle) * length);
            const glm::quat expected = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
            const glm::quat got = LookRotation(direction);
            EXPECT_NEAR(got.w, expected.w, 1e-5f) << step;
            EXPECT_NEAR(got.x, expected.x, 1e-5f) << step;
            EXPECT_NEAR(got.y, expected.y, 1e-5f) << step;
            EXPECT_NEAR(got.z, expected.z, 1e-5f) << step;
        }
    }
    const glm::quat back = LookRotation({0.0f, 0.0f, -2.0f});
    // For a half turn, y may be 1 or -1 and mean the same rotation, so only its size is checked,
    // and then that forward really ends up pointing backward.
    EXPECT_NEAR(std::abs(back.y), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(back * glm::vec3(0, 0, 1) - glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
}

TEST(LookRotationTest, TurnWithinParentIsTheWorldSlerpSeenFromTheParent) {
    // Parents level and tilted; targets all the way round, straight behind, and the parent's own
    // rotation (and a hair off it); the fractions a frame gives and both ends.
    const glm::quat tilted = glm::normalize(glm::angleAxis(0.4f, glm::normalize(glm::vec3(1.0f, 0.3f, -0.2f))));
    for (const glm::quat& parent : {glm::quat(1.0f, 0.0f, 0.0f, 0.0f), LookRotation({1.0f, 0.0f, -0.3f}), tilted}) {
        // The targets include the parent itself, a turn so small that a slerp nearly divides by
        // zero, and the negated parent, which is the same rotation with the opposite sign and must
        // not cause a long way round.
        std::vector<glm::quat> targets{parent, glm::normalize(parent * glm::angleAxis(1e-4f, glm::vec3(0, 1, 0))), -parent};
        for (int step = 0; step < 36; ++step) {
            const float angle = glm::radians(10.0f * static_cast<float>(step) + 0.7f);
            targets.push_back(LookRotation({std::sin(angle), 0.0f, std::cos(angle)}));
        }
        // Exactly half a turn about the parent's own up axis, where both ways round are equally
        // long.
        targets.push_back(parent * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        for (const glm::quat& to : targets) {
            for (float t : {0.0f, 5.0f / 60.0f, 0.5f, 1.0f}) {
                // The reference result: blend in world space, then multiply by the parent's
                // inverse to get the local rotation. From a parent at identity the two are the
                // same.
                const glm::quat expected = glm::normalize(glm::inverse(parent) * glm::normalize(glm::slerp(parent, to, t)));
                const glm::quat got = TurnWithinParent(parent, to, t);
                EXPECT_NEAR(glm::length(got), 1.0f, 1e-6f);
                // The same rotation: both turn the axes alike (q and -q are one rotation).
                EXPECT_GT(std::abs(glm::dot(got, expected)), 1.0f - 1e-6f) << "t " << t << " to " << to.w << " " << to.y;
                // Turning each axis and comparing the results does not depend on the quaternion's
                // sign, so it backs up the dot product check with actual directions.
                for (const glm::vec3& axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
                    EXPECT_LT(glm::length(got * axis - expected * axis), 1e-5f);
            }
        }
    }
}

}  // namespace
}  // namespace tarnhold::testing
