#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<std::string>* g_calls = nullptr;

void Record(const std::string& who, const char* what) {
    if (g_calls) g_calls->push_back(who + "." + what);
}

class Recorder : public Component {
public:
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Awake() override { Record(id, "Awake"); }
    void OnEnable() override { Record(id, "OnEnable"); }
    void Start() override { Record(id, "Start"); }
    void FixedUpdate() override { Record(id, "FixedUpdate"); }
    void Update() override { Record(id, "Update"); }
    void LateUpdate() override { Record(id, "LateUpdate"); }
    void OnDisable() override { Record(id, "OnDisable"); }
    void OnDestroy() override { Record(id, "OnDestroy"); }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { g_calls = &calls; }
    ~EngineTest() override {
        engine.reset();  // teardown calls land in `calls` too
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

using Calls = std::vector<std::string>;

TEST_F(EngineTest, FrameOrderOfOneComponent) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (Calls{"a.Awake", "a.OnEnable"}));
    calls.clear();
    engine->Step(0.02f);  // exactly one physics step
    EXPECT_EQ(calls, (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    calls.clear();
    engine->Step(0.01f);  // half a step: no FixedUpdate
    EXPECT_EQ(calls, (Calls{"a.Update", "a.LateUpdate"}));
    calls.clear();
    engine->Step(0.05f);  // 0.01 left over + 0.05 = three steps
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.FixedUpdate"), 3);
}

TEST_F(EngineTest, BuildDefersAwakeUntilFieldsAreSet) {
    struct Reads : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    engine->Templates().Register("Thing", [](GameObject& root) {
        root.AddComponent<Reads>().value = 7;
        GameObject::Create("child", root.GetTransform()).AddComponent<Recorder>("child");
    });
    GameObject* made = Instantiate(Template{"Thing"}, {1, 2, 3});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<Reads>()->seenInAwake, 7);
    EXPECT_EQ(made->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(calls, (Calls{"child.Awake", "child.OnEnable"}));
    CaptureLog log;
    EXPECT_EQ(Instantiate(Template{"Missing"}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown template 'Missing'"));
}

TEST_F(EngineTest, ObjectsCreatedDuringUpdateStartNextPassAndUpdateNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            Record("spawner", "Update");
            if (done) return;
            done = true;
            GameObject::Create("late").AddComponent<Recorder>("late");
        }
    };
    GameObject::Create("s").AddComponent<Spawner>();
    engine->Step(0.005f);
    EXPECT_EQ(calls, (Calls{"spawner.Update", "late.Awake", "late.OnEnable", "late.Start", "late.LateUpdate"}));
    calls.clear();
    engine->Step(0.005f);
    EXPECT_EQ(calls, (Calls{"spawner.Update", "late.Update", "late.LateUpdate"}));
}

TEST_F(EngineTest, DestroyInsideCallbackIsAbsentAtOnceAndFreedAtFrameEnd) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            if (!victim) return;
            Destroy(*victim);
            Record("killer", victim ? "stillThere" : "absent");
        }
    };
    auto& killer = GameObject::Create("k").AddComponent<Killer>();
    auto& victim = GameObject::Create("v");
    victim.AddComponent<Recorder>("v");
    Ref<Recorder> victimComponent = victim.GetComponent<Recorder>();
    killer.victim = victim;
    calls.clear();
    engine->Step(0.01f);
    // The victim was enabled after the killer, so it would update after it: it must not, once destroyed.
    EXPECT_EQ(calls, (Calls{"v.Start", "killer.absent", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(victimComponent);
    EXPECT_EQ(engine->ObjectCount(), 1u);
}

TEST_F(EngineTest, RefNeverRevivesOnSlotReuseAndAbsentUseIsCaught) {
    auto& a = GameObject::Create("a");
    Ref<GameObject> old = a;
    Destroy(a);
    engine->Step(0.01f);
    auto& b = GameObject::Create("b");  // reuses the freed slot
    EXPECT_EQ(b.GetHandle().index, old.GetHandle().index);
    EXPECT_FALSE(old);
    EXPECT_THROW(old->GetName(), AbsentRefError);

    struct UsesAbsent : Component {
        Ref<GameObject> target;
        int updates = 0;
        void Update() override {
            ++updates;
            target->SetName("boom");
        }
    };
    auto& user = GameObject::Create("user").AddComponent<UsesAbsent>();
    user.target = old;
    CaptureLog log;
    engine->Step(0.01f);
    engine->Step(0.01f);
    EXPECT_EQ(user.updates, 2);  // the game goes on
    EXPECT_TRUE(log.Contains(LogLevel::Error, "absent reference"));
    EXPECT_TRUE(log.Contains("UsesAbsent"));
}

TEST_F(EngineTest, HierarchyActivation) {
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", parent.GetTransform());
    child.AddComponent<Recorder>("c");
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    engine->Step(0.02f);
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable", "c.OnDisable"}));
    calls.clear();
    parent.SetActive(true);
    engine->Step(0.02f);
    EXPECT_EQ(calls, (Calls{"c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"}));

    // A component added to an inactive object wakes only when the object becomes active.
    calls.clear();
    auto& sleeper = GameObject::Create("s");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>("s");
    EXPECT_TRUE(calls.empty());
    sleeper.SetActive(true);
    EXPECT_EQ(calls, (Calls{"s.Awake", "s.OnEnable"}));
}

TEST_F(EngineTest, DisablingAComponentStopsItsUpdates) {
    auto& r = GameObject::Create("a").AddComponent<Recorder>("a");
    engine->Step(0.01f);
    calls.clear();
    r.SetEnabled(false);
    engine->Step(0.01f);
    r.SetEnabled(true);
    engine->Step(0.01f);
    EXPECT_EQ(calls, (Calls{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, ApplicationEventsReachActiveComponents) {
    struct Focus : Component {
        std::vector<bool> seen;
        bool quit = false;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
        void OnApplicationQuit() override { quit = true; }
    };
    auto& on = GameObject::Create("on").AddComponent<Focus>();
    auto& offObject = GameObject::Create("off");
    auto& off = offObject.AddComponent<Focus>();
    offObject.SetActive(false);
    engine->SetApplicationFocus(false);
    engine->Quit();
    EXPECT_EQ(on.seen, std::vector<bool>{false});
    EXPECT_TRUE(off.seen.empty());
    EXPECT_TRUE(on.quit);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(EngineTest, FindingComponentsAndObjects) {
    struct A : Component {};
    struct B : Component {};
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", root.GetTransform());
    auto& leaf = GameObject::Create("leaf", mid.GetTransform());
    auto& b = leaf.AddComponent<B>();
    root.AddComponent<A>();
    mid.SetTag("Drag");
    EXPECT_EQ(root.GetComponentInChildren<B>(), &b);
    EXPECT_EQ(leaf.GetComponentInParent<A>(), root.GetComponent<A>());
    EXPECT_EQ(root.GetTransform().Find("mid/leaf"), &leaf.GetTransform());
    EXPECT_EQ(engine->FindObjectsWithTag("Drag"), std::vector<GameObject*>{&mid});
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<B>(true), &b);
    EXPECT_TRUE(FindObjectsOfType<B>().empty());
    EXPECT_EQ(FindObjectsOfType<B>(true).size(), 1u);
    CaptureLog log;
    leaf.SetLayer(32);
    EXPECT_EQ(leaf.GetLayer(), 0);
    EXPECT_TRUE(log.Contains("outside 0..31"));
}

}  // namespace

namespace {
TEST(EngineHandles, AHandleFromAFinishedEngineResolvesToNothingInTheNext) {
    platform::Handle old;
    {
        Engine first;
        old = GameObject::Create("first").GetHandle();
    }
    Engine second;
    auto& fresh = GameObject::Create("second");
    EXPECT_EQ(fresh.GetHandle().index, old.index);
    EXPECT_EQ(second.Objects().Resolve(old), nullptr);
}
}  // namespace
