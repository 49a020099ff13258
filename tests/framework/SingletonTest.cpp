/*
 * Exercises two kinds of component singleton on a real engine. Board's accessor returns a pointer,
 * null when there is no active instance, and a newer Board simply takes over. Keeper's accessor
 * returns a reference and creates an object when none exists; the first Keeper moves to the
 * persistent scene and survives scene loads, while later copies remove themselves. Instances
 * become known as components wake and start, so the tests control creation, frame steps and engine
 * lifetime.
 */
#include "framework/core/QvSingleton.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quorvel::Tests {

class Board : public Core::QvSingleton<Board> {};

class Keeper : public Core::QvPersistentSingleton<Keeper> {
public:
    void Awake() override {
        // The base call makes the claim to be the instance, so an override has to keep it. Copies
        // that lose the claim still return here and are counted.
        QvPersistentSingleton::Awake();
        ++awakes;
    }
    void OnEnable() override { ++enables; }
    int awakes = 0;
    int enables = 0;
};

namespace {

class SingletonTest : public ::testing::Test {
protected:
    platform::Engine engine;
};

TEST_F(SingletonTest, SceneSingletonIsAbsentWithoutAnActiveInstance) {
    EXPECT_EQ(Board::Instance(), nullptr);
    auto& object = platform::GameObject::Create("Board");
    // Deactivated before the component is added, so that Board does not wake.
    object.SetActive(false);
    object.AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), nullptr) << "an inactive component is not an instance";
}

TEST_F(SingletonTest, SceneSingletonIsTheOneThatWokeOrStartedLast) {
    auto& first = platform::GameObject::Create("First").AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), &first);
    // Gives First its start now. Otherwise that start could come after Second has woken and take
    // the place back.
    engine.Step(1.0f / 60.0f);
    auto& second = platform::GameObject::Create("Second").AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), &second);
    EXPECT_TRUE(first.IsAlive()) << "a scene singleton destroys nothing";

    // Both woke in one build: the later one starts last and keeps the place.
    engine.BeginBuild();
    platform::GameObject::Create("Third").AddComponent<Board>();
    auto& fourth = platform::GameObject::Create("Fourth").AddComponent<Board>();
    engine.EndBuild();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(Board::Instance(), &fourth);
}

TEST_F(SingletonTest, PersistentSingletonIsCreatedOnceOnDemand) {
    Keeper& keeper = Keeper::Instance();
    EXPECT_EQ(&Keeper::Instance(), &keeper);
    EXPECT_EQ(keeper.GetGameObject().GetName(), "AutoCreated_Quorvel.Tests.Keeper");
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(keeper.awakes, 1);
    EXPECT_EQ(keeper.GetGameObject().GetScene(), &engine.Scenes().PersistentScene());
}

TEST_F(SingletonTest, PersistentSingletonAdoptsAnInstanceAlreadyInTheScene) {
    auto& placed = platform::GameObject::Create("Placed").AddComponent<Keeper>();
    EXPECT_EQ(&Keeper::Instance(), &placed);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(placed.GetGameObject().GetScene(), &engine.Scenes().PersistentScene());
}

TEST_F(SingletonTest, AcrossSceneLoadsPersistentStaysAndSceneSingletonIsFoundAnew) {
    auto& scenes = engine.Scenes();
    for (const char* name : {"One", "Two"}) {
        scenes.Register(name, [name](platform::Scene&) {
            platform::GameObject::Create(std::string("Board ") + name).AddComponent<Board>();
            platform::GameObject::Create(std::string("Keeper ") + name).AddComponent<Keeper>();
        });
    }
    scenes.LoadScene("One");
    engine.Step(1.0f / 60.0f);
    Board* boardOne = Board::Instance();
    ASSERT_NE(boardOne, nullptr);
    EXPECT_EQ(boardOne->GetGameObject().GetName(), "Board One");
    Keeper& keeper = Keeper::Instance();
    EXPECT_EQ(keeper.GetGameObject().GetName(), "Keeper One");
    // A plain pointer could not tell that the board is gone, so a reference is taken now and asked
    // after the next load.
    platform::Ref<Board> oldBoard(boardOne);

    scenes.LoadScene("Two");
    Keeper* copy = nullptr;
    // Right after the load both keepers exist: the surviving one and the copy from scene Two,
    // which has woken but not yet removed itself.
    for (Keeper* k : engine.FindObjectsOfType<Keeper>())
        if (k != &keeper) copy = k;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->awakes, 1);
    EXPECT_EQ(copy->enables, 1) << "a copy still gets its enabling call";
    platform::Ref<Keeper> copyRef(copy);

    engine.Step(1.0f / 60.0f);  // the copy's first frame: it removes itself before it
    EXPECT_TRUE(copyRef.IsAbsent());
    EXPECT_EQ(&Keeper::Instance(), &keeper);
    EXPECT_TRUE(keeper.IsAlive());

    EXPECT_TRUE(oldBoard.IsAbsent());
    Board* boardTwo = Board::Instance();
    ASSERT_NE(boardTwo, nullptr);
    EXPECT_EQ(boardTwo->GetGameObject().GetName(), "Board Two");
}

TEST(SingletonEngineTest, InstancesNeverOutliveTheirEngine) {
    {
        platform::Engine engine;
        // Both kinds have an instance when the engine is destroyed at the end of the block, so
        // both could leave something behind.
        Keeper::Instance();
        platform::GameObject::Create("Board").AddComponent<Board>();
        ASSERT_NE(Board::Instance(), nullptr);
    }
    // The next engine hands out the same slots again. A handle remembered from the old one would
    // resolve to the new Keeper below, which would then skip its claim and stay in its scene.
    platform::Engine engine;
    auto& placed = platform::GameObject::Create("Placed").AddComponent<Keeper>();
    EXPECT_EQ(placed.GetGameObject().GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_EQ(&Keeper::Instance(), &placed);
    // No Board was created in this engine, so a result other than null could only be a leftover of
    // the old one.
    EXPECT_EQ(Board::Instance(), nullptr);
}

TEST(SingletonEngineTest, SceneSingletonIsAbsentWithoutAnEngine) { EXPECT_EQ(Board::Instance(), nullptr); }

TEST(SingletonNameTest, AutoCreatedNameJoinsNamespacesWithDots) {
    EXPECT_EQ(Core::detail::AutoCreatedName("Quorvel::Systems::Quest::QvQuestManager"),
              "AutoCreated_Quorvel.Systems.Quest.QvQuestManager");
    // A name without a namespace just gets the prefix.
    EXPECT_EQ(Core::detail::AutoCreatedName("Plain"), "AutoCreated_Plain");
}

}  // namespace
}  // namespace Quorvel::Tests
