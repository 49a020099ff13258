// One unit at a time: damage, death, the hit flash with its side's textures, searches and facing.

#include "UnitsFixture.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "units/AnimationsManager.h"
#include "units/HitRenderer.h"

#include <array>
#include <memory>

namespace tarnhold::testing {
namespace {

using Animations = AnimationsManager::Animations;

// Covers one unit at a time on the units fixture, mostly by calling its damage, search and step
// methods directly and reading its state back. The constructor registers a second template,
// "TexturedSoldier", whose four side textures are separate objects, so a test can tell exactly
// which one a unit shows. Tests about the flash and its textures name that template when they add
// a unit; the rest use the default one.
class AgentTest : public UnitsTest {
protected:
    AgentTest() {
        // The builder reads the members through the captured this when a unit is made from the
        // template, so all units built from it share one material and the same four textures.
        engine.Templates().Register("TexturedSoldier", [this](platform::GameObject& root) {
            UnitBuild build = SoldierBuild();
            build.material = material;
            build.playerAgentOriginal = playerOriginal;
            build.playerAgentHit = playerHit;
            build.agentOriginal = enemyOriginal;
            build.agentHit = enemyHit;
            BuildUnit(root, build);
        });
    }

    // Each call makes a new image. The tests compare the shared pointers, so two 1 x 1 images
    // still count as different textures.
    static platform::ImagePtr Texture() { return std::make_shared<platform::Image>(1, 1); }
    // Reads the first hit renderer's property block rather than its material, because the flash is
    // expected to be a per-unit override. The unit must have at least one hit renderer.
    static platform::ImagePtr BaseMap(const Agent& unit) {
        return unit.hitRenderers[0]->rend->PropertyBlock().GetTexture(platform::Shader::PropertyToID("_BaseMap"));
    }
    static platform::ImagePtr EmissionMap(const Agent& unit) {
        return unit.hitRenderers[0]->rend->PropertyBlock().GetTexture(platform::Shader::PropertyToID("_EmissionMap"));
    }
    /// A tower object of the enemy side at `position` that was never set up: its health reads 0.
    Tower& UnbuiltTower(const glm::vec3& position) {
        platform::GameObject& object = platform::GameObject::Create("Ruin");
        object.GetTransform().SetPosition(position);
        // The layer and the collider let the tower search hit this object. Without them the search
        // would come back empty, which leaves LocalAwareness true instead of the false that the
        // skip test expects.
        object.SetLayer(kEnemyTowerLayer);
        object.AddComponent<platform::SphereCollider>();
        return object.AddComponent<Tower>();
    }

    platform::MaterialPtr material = platform::MakeMaterial("Unit");
    platform::ImagePtr playerOriginal = Texture();
    platform::ImagePtr playerHit = Texture();
    platform::ImagePtr enemyOriginal = Texture();
    platform::ImagePtr enemyHit = Texture();
};

TEST_F(AgentTest, DamageLowersHealthAndTheLastBlowKills) {
    // Each row gives starting health, blows in order and the health left. In OverkillFloorsAtZero,
    // 30 - 10 leaves 20 and the blow of 50 must stop at 0 instead of reaching -30.
    const struct {
        const char* name;
        int health;
        std::vector<int> blows;
        int left;
    } cases[] = {
        {"OneBlowShort", 30, {29}, 1},
        {"EqualToHealthKills", 30, {30}, 0},
        {"OverkillFloorsAtZero", 30, {10, 50}, 0},
        {"ManySmallBlows", 30, {10, 10, 10}, 0},
    };
    for (const auto& c : cases) {
        Agent& unit = AddStandingUnit(true, {0, 0, 0}, c.health);
        for (int blow : c.blows) unit.ReceiveDamage(blow);
        EXPECT_EQ(unit.Health(), static_cast<float>(c.left)) << c.name;
        // The navigation agent doubles as a sign of life: it must stay on with 1 health left and
        // be off at 0.
        EXPECT_EQ(unit.NavAgent()->IsEnabled(), c.left > 0) << c.name;
        EXPECT_EQ(unit.animationManager->CurrentAnimation() == Animations::Death, c.left == 0) << c.name;
        platform::Destroy(unit.GetGameObject());
        // Every case places its unit at the origin, so a frame passes after the destroy to let the
        // old one go before the next arrives.
        Frame();
    }
}

TEST_F(AgentTest, DeadUnitIgnoresDamageStartsNoFlashAndIsRemovedWithItsSidesExplosion) {
    for (const bool enemy : {true, false}) {
        AgentEventLog log;
        Agent& unit = AddStandingUnit(enemy, {0, 0, 0}, 10, "TexturedSoldier");
        // Turns false once the unit is gone. The plain reference must not be used after that
        // point, so the last check goes through this handle.
        const platform::Ref<Agent> ref(unit);
        unit.ReceiveDamage(10);
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0].IsEnemyAgent, enemy);
        // Longer than the 0.75 s a flash routine lasts, so a routine running after the next blow
        // could only have been started by that blow.
        Seconds(0.8f);
        ASSERT_FALSE(unit.HitRoutineRunning());
        unit.ReceiveDamage(10);
        EXPECT_FALSE(unit.HitRoutineRunning()) << "a dead unit does not flash";
        EXPECT_EQ(unit.Health(), 0.0f);
        EXPECT_EQ(log.events.size(), 1u) << "it dies once";
        Seconds(unit.deathDelay);
        EXPECT_FALSE(ref);
    }
    // The loop killed one unit of each side, so each colour must have been counted exactly once.
    EXPECT_EQ(redExplosions, 1);
    EXPECT_EQ(blueExplosions, 1);
}

// Timeline for each side: the first blow lands at 0 s, a second at 0.2 s while the hit texture
// still shows, and a third at 0.3 s, when the original is back but the routine still blocks a new
// flash. At 0.8 s the routine has ended and the fourth blow flashes again.
TEST_F(AgentTest, HitFlashShowsTheSidesHitTextureForAQuarterSecondAndStartsOncePerThreeQuarters) {
    for (const bool enemy : {true, false}) {
        Agent& unit = AddStandingUnit(enemy, {0, 0, 0}, 100, "TexturedSoldier");
        const platform::ImagePtr original = enemy ? enemyOriginal : playerOriginal;
        const platform::ImagePtr hit = enemy ? enemyHit : playerHit;
        const platform::ImagePtr sharedBaseMap = material->GetTexture("_BaseMap");
        Frame();
        EXPECT_EQ(BaseMap(unit), original) << "the side's texture from the moment the unit has a base";

        unit.ReceiveDamage(1);
        EXPECT_TRUE(unit.HitRoutineRunning());
        EXPECT_EQ(BaseMap(unit), hit);
        EXPECT_EQ(EmissionMap(unit), hit);
        Seconds(0.2f);
        unit.ReceiveDamage(1);  // within the flash: no new one
        EXPECT_EQ(BaseMap(unit), hit);
        Seconds(0.1f);
        EXPECT_EQ(BaseMap(unit), original);
        EXPECT_EQ(EmissionMap(unit), original);
        unit.ReceiveDamage(1);  // still within the 0.75 s
        EXPECT_EQ(BaseMap(unit), original);
        Seconds(0.5f);
        EXPECT_FALSE(unit.HitRoutineRunning());
        unit.ReceiveDamage(1);
        EXPECT_EQ(BaseMap(unit), hit) << "a new flash after the first one ended";
        // All four blows of 1 count, 100 - 4 = 96, although only two of them started a flash.
        // Blocking a flash must not block the damage.
        EXPECT_EQ(unit.Health(), 96.0f);
        // The renderer must still use the shared material itself, not a copy, and that material
        // must keep its texture; otherwise one unit's flash would show on every unit that uses it.
        EXPECT_EQ(unit.renderers[0]->GetSharedMaterial(), material);
        EXPECT_EQ(material->GetTexture("_BaseMap"), sharedBaseMap) << "the shared material is untouched";
        platform::Destroy(unit.GetGameObject());
        Frame();
    }
}

TEST_F(AgentTest, DisablingTheUnitEndsItsFlash) {
    Agent& unit = AddStandingUnit(true, {0, 0, 0}, 100, "TexturedSoldier");
    Frame();
    unit.ReceiveDamage(1);
    ASSERT_TRUE(unit.HitRoutineRunning());
    unit.SetEnabled(false);
    // Checked with no frame in between: disabling has to end the routine at once. If it still
    // counted as running after the unit is enabled again, the next blow would start no flash.
    EXPECT_FALSE(unit.HitRoutineRunning());
    unit.SetEnabled(true);
    unit.ReceiveDamage(1);
    EXPECT_TRUE(unit.HitRoutineRunning());
}

TEST_F(AgentTest, TowerSearchSkipsTowersWithoutHealthAndLeavesTheUnitAsItWas) {
    // One ruin on each side at the same distance, so heading for either would carry the unit away
    // from the origin and fail the position check at the end.
    UnbuiltTower({0, 0, 10});
    UnbuiltTower({0, 0, -10});
    Agent& unit = AddStandingUnit(false, {0, 0, 0}, 100);
    ASSERT_FALSE(unit.LocalAwareness());
    unit.InIt();
    EXPECT_EQ(unit.TowerDestination(), nullptr);
    // Finding only towers without health leaves awareness off, whereas finding no tower at all
    // turns it on, as the next test shows.
    EXPECT_FALSE(unit.LocalAwareness());
    Seconds(1.0f);
    EXPECT_LT(glm::length(unit.GetTransform().GetPosition()), 0.01f);
}

TEST_F(AgentTest, TowerSearchWithNothingInRangeKeepsTheUnitSearching) {
    Agent& unit = AddStandingUnit(false, {0, 0, 0}, 100);
    unit.InIt();
    EXPECT_EQ(unit.TowerDestination(), nullptr);
    EXPECT_TRUE(unit.LocalAwareness());
    // An enemy tower that appears later is found by the next search.
    Tower& tower = AddTower(true, {0, 0, 20}, QuietData(true));
    // InIt is not called again, so the unit has to repeat the search by itself during these
    // frames.
    Frame(2);
    EXPECT_EQ(unit.TowerDestination(), &tower);
    EXPECT_EQ(unit.animationManager->CurrentAnimation(), Animations::Run);
}

TEST_F(AgentTest, TowersAtTheSameDistanceGoToTheEarlierOverlapResult) {
    // Both towers are 20 m from the unit, since 12 squared plus 16 squared is 400, so distance
    // alone cannot decide.
    Tower& left = AddTower(true, {-12, 0, 16}, QuietData(true));
    Tower& right = AddTower(true, {12, 0, 16}, QuietData(true));
    Agent& unit = AddStandingUnit(false, {0, 0, 0}, 100);
    std::array<platform::Collider*, 8> found{};
    // The query below is made by hand, outside an engine step, so the physics world is first
    // brought up to date with the transforms.
    platform::Physics::SyncTransforms();
    // Uses the search's own radius with the player's target layers and counts triggers, to learn
    // which tower the overlap lists first. The test assumes no particular order, only that the
    // unit keeps the first of two equals.
    const int count = platform::Physics::OverlapSphereNonAlloc({0, 0, 0}, Agent::kTowerSearchRadius, found, kPlayerTargets,
                                                               platform::QueryTriggerInteraction::Collide);
    ASSERT_EQ(count, 2);
    Tower* first = found[0]->GetGameObject().GetComponent<Tower>();
    ASSERT_TRUE(first == &left || first == &right);
    unit.InIt();
    EXPECT_EQ(unit.TowerDestination(), first);
}

TEST_F(AgentTest, NearestLivingEnemyUnitBecomesTheTargetAndStaysItWhileItLives) {
    AddTower(true, {0, 0, 30}, QuietData(true));
    Agent& unit = AddStandingUnit(false, {0, 0, 0}, 100);
    // Distances from the unit are 2 m to the dead one, 3 m to the expected target and 4 m to the
    // third, with the tower at 30 m. A search that ignored health would pick the corpse.
    Agent& dead = AddStandingUnit(true, {0, 0, 2}, 100);
    Agent& near = AddStandingUnit(true, {3, 0, 0}, 100);
    AddStandingUnit(true, {0, 0, -4}, 100);
    dead.ReceiveDamage(100);
    unit.InIt();
    Frame(2);
    ASSERT_EQ(unit.AgentDestination(), &near);
    // Moved out of the awareness radius, a living target is still followed.
    near.GetGameObject().GetTransform().SetPosition({0, 0, -15});
    // The navigation agent is warped to the same point so that it and the transform agree. At 15 m
    // the target is now farther than the living unit at 4 m, so a fresh search would switch
    // targets.
    near.NavAgent()->Warp({0, 0, -15});
    Frame(3);
    EXPECT_EQ(unit.AgentDestination(), &near);
    EXPECT_EQ(unit.CurrentDestination(), &near.GetGameObject());
    EXPECT_EQ(unit.animationManager->CurrentAnimation(), Animations::Run);
}

TEST_F(AgentTest, FlyingUnitMeasuresToUnitsFromItsLoweredHeightAndToTowersFromWhereItIs) {
    // Each target is 1.5 m away along the ground from a unit flying 3 m up: 1.5 m once the height
    // is taken off, 3.35 m as the crow flies.
    const auto flyer = [&](const glm::vec3& at) -> Agent& {
        Agent& unit = AddStandingUnit(false, at, 100);
        unit.NavAgent()->baseOffset = 3.0f;
        return unit;
    };
    Agent& overUnit = flyer({0, 0, 0});
    Agent& overTower = flyer({0, 0, 20});
    Tower& tower = AddTower(true, {-1.5f, 0, 20}, QuietData(true));
    Frame(2);
    ASSERT_NEAR(overUnit.GetTransform().GetPosition().y, 3.0f, 1e-3f);

    Agent& target = AddStandingUnit(true, {1.5f, 0, 0}, 100);
    // Lies between 1.5 m and 3.35 m, so the unit counts as arrived only if its flying height is
    // left out of the distance.
    overUnit.agentStoppingDistance = 2.0f;
    overUnit.InIt();
    // Called directly, so arrival is judged from the current positions without stepping the
    // engine.
    overUnit.FixedUpdate();
    EXPECT_EQ(overUnit.AgentDestination(), &target);
    EXPECT_TRUE(overUnit.IsAgentDestination());
    EXPECT_EQ(overUnit.animationManager->CurrentAnimation(), Animations::Attack);

    // Shrunk so that no enemy unit comes into range and the search settles on the tower.
    overTower.localAwarenessRadius = 0.1f;
    overTower.InIt();
    ASSERT_EQ(overTower.TowerDestination(), &tower);
    // The straight distance is the root of 1.5 squared plus 3 squared, about 3.354 m. Limits of
    // 3.3 and then 3.4 bracket it, which shows that the height is counted for towers.
    overTower.towerStoppingDistance = 3.3f;
    overTower.FixedUpdate();
    EXPECT_FALSE(overTower.IsTowerDestination());
    overTower.towerStoppingDistance = 3.4f;
    overTower.FixedUpdate();
    EXPECT_TRUE(overTower.IsTowerDestination());
}

TEST_F(AgentTest, AttackingUnitTurnsTowardItsSteeringTargetOrKeepsItsHeadingWithoutOne) {
    Agent& unit = AddStandingUnit(false, {0, 0, 0}, 100);
    unit.doNotRotateInnerAgent = true;
    // With the navigation agent's own turning off, a change of heading has to come from the unit.
    unit.NavAgent()->updateRotation = false;
    const glm::quat east = platform::Transform::EulerToQuat({0, 90, 0});
    unit.GetTransform().SetRotation(east);
    unit.animationManager->Attack();
    Frame(10);
    EXPECT_LT(glm::length(unit.GetTransform().Forward() - glm::vec3(1, 0, 0)), 1e-4f) << "nowhere to face: no turn";

    unit.NavAgent()->SetDestination({0, 0, -10});  // north is +Z; this is due south
    Frame(2);
    // The two frames before this give the agent a steering target. Stopping it then holds the unit
    // in place while it still has something to face.
    unit.NavAgent()->SetStopped(true);
    Frame(60);
    EXPECT_LT(glm::length(unit.GetTransform().Forward() - glm::vec3(0, 0, -1)), 0.05f);
}

TEST_F(AgentTest, ShootWithoutATargetInRangeStandsIdle) {
    Agent& unit = AddStandingUnit(false, {0, 0, 0}, 100);
    // Starts from Attack so that the Idle seen below must come from Shoot, which also has to stop
    // the agent and pay nothing.
    unit.animationManager->Attack();
    unit.Shoot();
    EXPECT_EQ(unit.animationManager->CurrentAnimation(), Animations::Idle);
    EXPECT_TRUE(unit.NavAgent()->IsStopped());
    EXPECT_EQ(GameManager::InLevelCash, 0);
}

}  // namespace
}  // namespace tarnhold::testing
