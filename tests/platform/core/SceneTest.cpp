/*
 * Checks how scenes are loaded, kept apart and unloaded, both at once and over several engine
 * steps. The fixture registers three scenes whose builders each create one root object with a
 * counting component, so the number of awakes tells how many scenes were really built.
 * Asynchronous operations move on only when the engine is stepped.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Marker : Component {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        // The counter is static and outlives a single test, so it starts from zero here.
        Marker::awakes = 0;
        // The lambda copies only the pointer, which stays valid because string literals live as
        // long as the program.
        for (const char* name : {"Tarnhold", "Forest", "Desert"})
            engine.Scenes().Register(name, [name](Scene&) { GameObject::Create(std::string(name) + " root").AddComponent<Marker>(); });
    }
    Engine engine;
};

TEST_F(SceneTest, SingleLoadReplacesEverythingButKeptObjects) {
    auto& kept = GameObject::Create("hub");
    DontDestroyOnLoad(kept);
    auto& lost = GameObject::Create("lost");
    // Taken before the load, since the load destroys one of the objects and leaves its plain
    // reference dangling.
    Ref<GameObject> lostRef = lost, keptRef = kept;
    Scene* scene = engine.Scenes().LoadScene("Tarnhold");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(&engine.Scenes().GetActiveScene(), scene);
    EXPECT_EQ(engine.Scenes().SceneCount(), 1);
    EXPECT_FALSE(lostRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(kept.GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_EQ(scene->GetRootGameObjects().size(), 1u);
    // A name that was never registered gives null.
    EXPECT_EQ(engine.Scenes().LoadScene("Nowhere"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    engine.Scenes().LoadScene("Tarnhold");
    auto op = engine.Scenes().LoadSceneAsync("Forest", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    bool completed = false;
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    // Ten steps are enough for the load to reach its hold; without permission, further steps do
    // not finish it.
    engine.StepFrames(10);
    EXPECT_EQ(op->Progress(), 0.9f);  // exactly: loading bars wait for >= 0.9
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.Scenes().SceneCount(), 1);
    op->allowSceneActivation = true;
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine.Scenes().SceneCount(), 2);
    EXPECT_EQ(engine.Scenes().GetActiveScene().GetName(), "Tarnhold");  // additive keeps the active scene
    // One awake from the Tarnhold root and one from the Forest root.
    EXPECT_EQ(Marker::awakes, 2);
}

TEST_F(SceneTest, AdditiveLoadAndAsyncUnload) {
    engine.Scenes().LoadScene("Tarnhold");
    engine.Scenes().LoadScene("Forest", LoadSceneMode::Additive);
    Ref<GameObject> forestRoot = engine.FindObjectByName("Forest root");
    ASSERT_TRUE(forestRoot);
    auto op = engine.Scenes().UnloadSceneAsync("Forest");
    ASSERT_TRUE(op);
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(forestRoot);
    EXPECT_EQ(engine.Scenes().SceneCount(), 1);
    EXPECT_EQ(engine.Scenes().GetSceneByName("Forest"), nullptr);
    EXPECT_NE(engine.FindObjectByName("Tarnhold root"), nullptr);
    // The scene is already gone, so a second unload has nothing to work on and returns null.
    EXPECT_EQ(engine.Scenes().UnloadSceneAsync("Forest"), nullptr);
}

}  // namespace
