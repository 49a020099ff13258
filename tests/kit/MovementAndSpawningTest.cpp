// Gliding, the navigation front on a baked Recast mesh, destinations and spawn chains.

#include "KitTestSupport.h"

#include "kit/movement/QvMovement.h"
#include "kit/movement/QvSpawning.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Quorvel::Movement;

// Each lerped step covers the fraction k = lerpSpeed * delta time of the way that is left, in x
// and z alone. From (0, 1, 0) toward (4, 9, 8) with k = 0.5 the first step ends at (2, 1, 4): the
// target's height of 9 is ignored and the piece keeps its own y of 1.
TEST(MovableObjectTest, StepsInTheGroundPlaneAndTargetedMovementRunsUntilTheNextMove) {
    platform::Engine engine;
    auto& piece = kit_testing::MakeOn<QvMovableObject>("Piece");
    piece.GetTransform().SetPosition({0, 1, 0});
    piece.lerpSpeed = 5.0f;
    // Move is called between frames, so it works with the delta time this frame leaves behind: 5 *
    // 0.1 = 0.5.
    engine.Step(0.1f);  // k = 0.5

    piece.Move({4, 9, 8});
    EXPECT_EQ(piece.GetTransform().GetPosition(), glm::vec3(2, 1, 4));
    // A targeted Move with lerp on just stores the goal; the frames do the walking. Two frames
    // halve the rest twice, x 2 -> 3 -> 3.5 and z 4 -> 6 -> 7. Had the call itself stepped too, x
    // would already be 3.75.
    piece.Move({4, 9, 8}, true);
    EXPECT_TRUE(piece.targetedMovement);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(piece.GetTransform().GetPosition(), glm::vec3(3.5f, 1, 7));
    // The goal equals the present place, so this plain Move changes nothing but the flag: a new
    // untargeted Move cancels the targeted one.
    piece.Move({3.5f, 0, 7});
    EXPECT_FALSE(piece.targetedMovement);

    piece.lerp = false;  // without lerp a targeted move is a single step
    // The step is the whole difference times k, 4 * 0.5 = 2, so x goes from 3.5 to 5.5 and stops
    // short of 7.5. The frame that follows must not carry it further.
    piece.Move({7.5f, 0, 7}, true);
    EXPECT_FALSE(piece.targetedMovement);
    EXPECT_EQ(piece.GetTransform().GetPosition(), glm::vec3(5.5f, 1, 7));
    engine.Step(0.1f);
    EXPECT_EQ(piece.GetTransform().GetPosition(), glm::vec3(5.5f, 1, 7));
}

TEST(DestinationHolderTest, GivesTheDestinationsPose) {
    platform::Engine engine;
    auto& holder = kit_testing::MakeOn<QvDestinationHolder>("Walker");
    auto& gate = platform::GameObject::Create("Gate");
    gate.GetTransform().SetPosition({3, 0, 4});
    gate.GetTransform().SetEulerAngles({0, 90, 0});
    holder.SetDestination(&gate.GetTransform());
    EXPECT_EQ(holder.GetDestination(), &gate.GetTransform());
    EXPECT_EQ(holder.GetDestinationPosition(), glm::vec3(3, 0, 4));
    // Two unit quaternions for the same rotation have a dot product of 1, which allows for
    // rounding better than comparing four components for equality.
    EXPECT_NEAR(glm::dot(holder.GetDestinationRotation(), gate.GetTransform().GetRotation()), 1.0f, 1e-5f);
}

// The ground has to be added and baked before the agent is created, as the agent needs a mesh to
// stand on. The controller is then driven through its whole life: stop, start, walk, reset,
// disable, enable.
TEST(NavigationAgentControllerTest, WalksStopsAndDropsItsPathOnTheBakedMesh) {
    platform::Engine engine;
    auto& world = engine.AddService<platform::NavigationWorld>();
    world.AddGroundRectangle({-10, -10}, {10, 10});
    ASSERT_TRUE(world.Bake());
    platform::NavMeshAgent* agent = nullptr;
    // Both pointers are declared outside the build scope because the test goes on using the
    // components after that scope has closed.
    QvNavigationAgentController* controller = nullptr;
    {
        kit_testing::SceneBuild build;
        auto& go = platform::GameObject::Create("Walker");
        go.GetTransform().SetPosition({0, 0, -8});
        agent = &go.AddComponent<platform::NavMeshAgent>();
        controller = &go.AddComponent<QvNavigationAgentController>();
        // The controller works through this field, so it is set inside the build scope, before the
        // first call on the controller.
        controller->agent = agent;
    }
    controller->StopAgent();
    controller->SetDestination({0, 0, 8}, true);  // starting clears the stopped flag
    EXPECT_FALSE(agent->IsStopped());
    engine.StepSeconds(1.0f);
    // The walker started at z = -8 with 16 units to go. After one second it must still be moving
    // and have covered more than one unit, so the bounds hold without fixing the exact
    // acceleration.
    EXPECT_GT(controller->GetSpeed(), 1.0f);
    EXPECT_NEAR(controller->GetSpeed(), glm::length(agent->Velocity()), 1e-5f);
    EXPECT_GT(agent->GetTransform().GetPosition().z, -7.0f);

    // Resetting does two things, and both are checked: the agent is stopped and its path is gone.
    controller->ResetPath();
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_FALSE(agent->HasPath());
    controller->UpdateRotation(false);
    EXPECT_FALSE(agent->updateRotation);
    controller->DisableAgent();
    EXPECT_FALSE(agent->IsEnabled());
    controller->EnableAgent();
    EXPECT_TRUE(agent->IsEnabled());
    agent->speed = 0.0f;  // a zero top speed gives a standing agent, not a division by zero
    EXPECT_EQ(controller->GetSpeed(), 0.0f);
}

// Registers two templates that form a chain: a Gate carries a spawner of its own, which in turn
// makes Walkers. An object that spawns a Gate is therefore the root of a two-level chain.
class SpawningTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Templates().Register("Walker", [](platform::GameObject&) {});
        engine.Templates().Register("Gate", [](platform::GameObject& root) {
            root.AddComponent<QvSpawnableObject>().templatesToSpawn = {{"Walker"}};
        });
    }
    // Constructed with the fixture, so it exists by the time SetUp registers the templates.
    platform::Engine engine;
};

TEST_F(SpawningTest, ASpawnedSpawnersChildListsTheRootFirst) {
    auto& castle = kit_testing::MakeOn<QvSpawnableObject>("Castle");
    castle.templatesToSpawn = {{"Gate"}};
    auto& spawnPoint = platform::GameObject::Create("SpawnPoint");
    spawnPoint.GetTransform().SetPosition({2, 0, 5});
    castle.spawnAt = &spawnPoint;
    // Without arguments the spawner takes the place from spawnAt, here (2, 0, 5), and its first
    // template.
    platform::GameObject* gate = castle.Spawn();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetTransform().GetPosition(), glm::vec3(2, 0, 5));

    auto* gateSpawner = gate->GetComponent<QvSpawnableObject>();
    ASSERT_NE(gateSpawner, nullptr);
    // The castle and index 5 are deliberately wrong. The gate holds one template, so using 5 as
    // given would be out of range, and using the castle as given would make SpawnedBy return it
    // instead of the gate.
    platform::GameObject* walker = gateSpawner->Spawn({1, 0, 1}, glm::quat(1, 0, 0, 0), &castle.GetGameObject(), 5);
    ASSERT_NE(walker, nullptr);  // the spawner names itself and index 0 whatever it is given
    auto* record = walker->GetComponent<QvSpawnedObject>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->SpawnedBy(), gate);
    // Parents run from the root down to the direct spawner: the castle first, then the gate.
    ASSERT_EQ(record->Parents().size(), 2u);
    EXPECT_EQ(record->Parents()[0], &castle.GetGameObject());
    EXPECT_EQ(record->Parents()[1], gate);
    platform::CaptureLog log;
    EXPECT_EQ(record->GetRootParent(), &castle.GetGameObject());
    EXPECT_TRUE(log.Contains("Castle"));
}

TEST_F(SpawningTest, AnIndexOutsideTheTemplatesAndARootlessObjectAreCallerErrors) {
    // Empty overrides of the two hooks leave the base's own Spawn as the sole thing under test.
    struct Manager : QvSpawnManagerBase {
        void OnEnable() override {}
        void OnDisable() override {}
    };
    auto& manager = kit_testing::MakeOn<Manager>("Manager");
    manager.templatesToSpawn = {{"Walker"}};
    // With one template the valid index is 0. Both neighbours are tried: 1 is the first past the
    // end, and -1 must not wrap round to a large unsigned index.
    EXPECT_THROW(manager.Spawn({}, glm::quat(1, 0, 0, 0), nullptr, 1), std::out_of_range);
    EXPECT_THROW(manager.Spawn({}, glm::quat(1, 0, 0, 0), nullptr, -1), std::out_of_range);
    platform::GameObject* walker = manager.Spawn({}, glm::quat(1, 0, 0, 0), &manager.GetGameObject(), 0);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(manager.SpawnedBy(), &manager.GetGameObject());
    // This object was created directly and not by a spawner, so it has no parents and there is no
    // root to return.
    auto& lone = kit_testing::MakeOn<QvSpawnedObject>("Lone");
    EXPECT_THROW(lone.GetRootParent(), std::logic_error);
}

TEST(SpawnableObjectEventTest, EachTypeIsItsOwnChannel) {
    struct Got : Quorvel::Events::IQvEventListener<Quorvel::Events::SpawnableObjectEvent<int>> {
        int value = 0;
        void OnQvEvent(Quorvel::Events::SpawnableObjectEvent<int> e) override { value = e.DataToTransfer; }
    } got;
    Quorvel::Events::QvEventStartListening<Quorvel::Events::SpawnableObjectEvent<int>>(&got);
    Quorvel::Events::SpawnableObjectEvent<float>::Trigger(2.5f);
    EXPECT_EQ(got.value, 0);
    Quorvel::Events::SpawnableObjectEvent<int>::Trigger(7);
    EXPECT_EQ(got.value, 7);
    // The bus was given a pointer to a local object, so it has to be taken off before the test
    // returns.
    Quorvel::Events::QvEventStopListening<Quorvel::Events::SpawnableObjectEvent<int>>(&got);
}

}  // namespace
