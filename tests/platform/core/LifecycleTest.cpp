/*
 * Pins down when the engine calls each component hook, when destroyed objects disappear, and what
 * references to them do afterwards. Test components append strings such as "a.Update" to a list
 * reached through a global pointer, and most tests step the engine by a chosen time and compare
 * the whole list, so a missing, extra or reordered call fails. The fixture points the global at
 * its own list and owns the engine that objects are created in. The churn and handle tests at the
 * end build their own engines and check object lists and handles instead of calls.
 */
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Null except while an EngineTest fixture is alive; Record does nothing then, so a Recorder can
// run without a list.
std::vector<std::string>* g_calls = nullptr;

void Record(const std::string& who, const char* what) {
    if (g_calls) g_calls->push_back(who + "." + what);
}

// Logs its lifecycle hooks under an id passed through AddComponent, which is therefore set before
// Awake runs. A subclass that overrides a hook must call the base version to keep that entry in
// the list.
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
    // The engine has to go before the global is cleared, and the global must be cleared before the
    // list dies, or a later Record would write into a destroyed vector.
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
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first
    // step.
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
    // The -1 tells an Awake that never ran apart from one that ran too early and saw the initial
    // 0.
    struct Reads : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    // The builder sets the field only after AddComponent has returned, so 7 can be seen in Awake
    // only if waking is held back until the builder has finished.
    engine->Templates().Register("Thing", [](GameObject& root) {
        root.AddComponent<Reads>().value = 7;
        GameObject::Create("child", root.GetTransform()).AddComponent<Recorder>("child");
    });
    GameObject* made = Instantiate(Template{"Thing"}, {1, 2, 3});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<Reads>()->seenInAwake, 7);
    EXPECT_EQ(made->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    // Reads logs nothing, so only the child's calls appear, once each.
    EXPECT_EQ(calls, (Calls{"child.Awake", "child.OnEnable"}));
    CaptureLog log;
    EXPECT_EQ(Instantiate(Template{"Missing"}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown template 'Missing'"));
}

// A build opened from an Awake of another build's object (a unit's part made when the unit wakes)
// wakes its own objects when it closes, inside the outer walk; the builds after both still wake
// each of their objects once.
TEST_F(EngineTest, ABuildInsideAnAwakeWakesItsOwnObjectsAndLaterBuildsWakeAllOfTheirs) {
    struct BuildsInAwake : Component {
        void Awake() override {
            Record("outer", "Awake");
            Instantiate(Template{"Inner"});
        }
    };
    engine->Templates().Register("Inner", [](GameObject& root) { root.AddComponent<Recorder>("inner"); });
    engine->Templates().Register("Outer", [](GameObject& root) {
        root.AddComponent<BuildsInAwake>();
        GameObject::Create("child", root.GetTransform()).AddComponent<Recorder>("outerChild");
    });
    engine->Templates().Register("Pair", [](GameObject& root) {
        root.AddComponent<Recorder>("first");
        GameObject::Create("second", root.GetTransform()).AddComponent<Recorder>("second");
    });
    ASSERT_NE(Instantiate(Template{"Outer"}), nullptr);
    // The nested build finishes completely, Awake and OnEnable, before the outer walk moves on to
    // outerChild.
    EXPECT_EQ(calls, (Calls{"outer.Awake", "inner.Awake", "inner.OnEnable", "outerChild.Awake", "outerChild.OnEnable"}));
    // Repeated so that anything the nested build left behind would show as a skipped or doubled
    // wake in one of the later builds.
    for (int round = 0; round < 3; ++round) {
        calls.clear();
        ASSERT_NE(Instantiate(Template{"Pair"}), nullptr);
        EXPECT_EQ(calls, (Calls{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"})) << round;
    }
}

TEST_F(EngineTest, ObjectsCreatedDuringUpdateStartNextPassAndUpdateNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            Record("spawner", "Update");
            // Spawns only once, while the Update entry above is still logged each frame.
            if (done) return;
            done = true;
            GameObject::Create("late").AddComponent<Recorder>("late");
        }
    };
    GameObject::Create("s").AddComponent<Spawner>();
    engine->Step(0.005f);
    // The new object wakes at once and is in time for this frame's Start and LateUpdate, but not
    // for the Update pass already running. At 0.005 s no 0.02 s physics step is due, so no
    // FixedUpdate appears.
    EXPECT_EQ(calls, (Calls{"spawner.Update", "late.Awake", "late.OnEnable", "late.Start", "late.LateUpdate"}));
    calls.clear();
    engine->Step(0.005f);
    EXPECT_EQ(calls, (Calls{"spawner.Update", "late.Update", "late.LateUpdate"}));
}

TEST_F(EngineTest, DestroyInsideCallbackIsAbsentAtOnceAndFreedAtFrameEnd) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            // Once the victim is gone the reference tests false, so later frames return here
            // instead of dereferencing it.
            if (!victim) return;
            Destroy(*victim);
            // Logged right after Destroy, so the entry shows whether the reference already reads
            // as absent within the same callback.
            Record("killer", victim ? "stillThere" : "absent");
        }
    };
    auto& killer = GameObject::Create("k").AddComponent<Killer>();
    auto& victim = GameObject::Create("v");
    victim.AddComponent<Recorder>("v");
    // A reference to the component, not the object, to check that components become absent along
    // with their owner.
    Ref<Recorder> victimComponent = victim.GetComponent<Recorder>();
    killer.victim = victim;
    calls.clear();
    engine->Step(0.01f);
    // The victim was enabled after the killer, so it would update after it: it must not, once destroyed.
    EXPECT_EQ(calls, (Calls{"v.Start", "killer.absent", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(victimComponent);
    EXPECT_EQ(engine->ObjectCount(), 1u);
}

TEST_F(EngineTest, OnDestroyMayDestroyAndCreateObjects) {
    // a's OnDestroy destroys b, whose child is already on its way out, and makes c.
    struct Chain : Recorder {
        using Recorder::Recorder;
        Ref<GameObject> next;
        bool makes = false;
        // Runs while the engine is working through its destroyed objects, so both the Destroy and
        // the Create below happen in the middle of that walk.
        void OnDestroy() override {
            Recorder::OnDestroy();
            if (next) Destroy(*next);
            if (makes) GameObject::Create("c").AddComponent<Recorder>("c");
        }
    };
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    auto& child = GameObject::Create("child", b.GetTransform());
    child.AddComponent<Recorder>("child");
    auto& chainA = a.AddComponent<Chain>("a");
    chainA.next = b;
    chainA.makes = true;
    b.AddComponent<Chain>("b").next = a;  // a is gone by then
    // Lets every component have its Start, so the list below holds only what the destruction
    // causes.
    engine->Step(0.005f);
    calls.clear();
    Destroy(a);
    Destroy(child);
    engine->Step(0.005f);
    // Both requested objects are disabled first, then destroyed in request order. a's OnDestroy
    // queues b and creates c, which wakes on the spot; b follows in a further round after child.
    // child is not called again although its parent b dies, and b's own reference to a is absent,
    // so it destroys nothing.
    EXPECT_EQ(calls, (Calls{"b.Update", "b.LateUpdate", "a.OnDisable", "child.OnDisable", "a.OnDestroy", "c.Awake",
                            "c.OnEnable", "child.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
    ASSERT_EQ(engine->ObjectCount(), 1u);
    ASSERT_EQ(engine->AllObjects().size(), 1u);
    EXPECT_EQ(engine->AllObjects()[0]->GetName(), "c");
    calls.clear();
    // c was created after the update passes, so its Start and first Update fall in this frame.
    engine->Step(0.005f);
    EXPECT_EQ(calls, (Calls{"c.Start", "c.Update", "c.LateUpdate"}));
}

// Work put off to the frame's end runs once per request, after the frame's destroyed objects are
// gone and before the services end the frame; a request whose owner is gone by then is dropped, and
// outside a frame nothing is put off.
TEST_F(EngineTest, CallsPutOffToTheFrameEndRunBeforeTheServicesEndTheFrame) {
    struct FrameEnd : EngineService {
        void OnFrameEnd() override { Record("service", "OnFrameEnd"); }
    };
    struct Deferring : Recorder {
        using Recorder::Recorder;
        int requests = 0;
        GameObject* doomed = nullptr;
        void Update() override {
            Recorder::Update();
            for (int i = 0; i < requests; ++i)
                Engine::Current().CallAtFrameEnd(*this, [](Component& self) {
                    auto& deferring = static_cast<Deferring&>(self);
                    Record(deferring.id, "AtFrameEnd");
                    // A request made by a call runs in the same pass.
                    if (deferring.requests == 2) {
                        // Cleared before the second of the two queued calls runs, so only the
                        // first call makes the extra request. It also leaves the keeper with
                        // nothing to ask for in the next frame.
                        deferring.requests = 0;
                        Engine::Current().CallAtFrameEnd(self, [](Component& again) {
                            Record(static_cast<Deferring&>(again).id, "AgainAtFrameEnd");
                        });
                    }
                });
            if (doomed) Destroy(*doomed);
            // A raw pointer does not become absent by itself, so it is dropped here, before the
            // object is freed at the frame's end.
            doomed = nullptr;
        }
    };
    engine->AddService<FrameEnd>();
    auto& victim = GameObject::Create("victim").AddComponent<Deferring>("victim");
    auto& keeper = GameObject::Create("keeper").AddComponent<Deferring>("keeper");
    // A step of zero time still runs Start and the update passes but no FixedUpdate, which keeps
    // the lists below short.
    engine->Step(0.0f);
    victim.requests = 1;
    keeper.requests = 2;
    keeper.doomed = &victim.GetGameObject();
    calls.clear();
    engine->Step(0.0f);
    // The victim asks first, then the keeper destroys it: its request finds no owner.
    EXPECT_EQ(calls, (Calls{"victim.Update", "keeper.Update", "keeper.LateUpdate", "victim.OnDisable", "victim.OnDestroy",
                            "keeper.AtFrameEnd", "keeper.AtFrameEnd", "keeper.AgainAtFrameEnd", "service.OnFrameEnd"}));
    calls.clear();
    // Outside a frame the call returns false and the function is discarded: it runs neither here
    // nor in the next step, as the list below shows.
    EXPECT_FALSE(engine->CallAtFrameEnd(keeper, [](Component&) { Record("outside", "AtFrameEnd"); }));
    engine->Step(0.0f);
    EXPECT_EQ(calls, (Calls{"keeper.Update", "keeper.LateUpdate", "service.OnFrameEnd"}));
}

TEST_F(EngineTest, DestroyingAChildAndThenItsParentCallsTheChildOnce) {
    auto& parent = GameObject::Create("parent");
    parent.AddComponent<Recorder>("parent");
    auto& child = GameObject::Create("child", parent.GetTransform());
    child.AddComponent<Recorder>("child");
    GameObject::Create("other").AddComponent<Recorder>("other");
    engine->Step(0.005f);
    calls.clear();
    Destroy(child);
    Destroy(parent);
    engine->Step(0.005f);
    // Neither object updates after Destroy. The child was queued by its own request and again
    // through its parent, yet gets each call once, and all OnDisable calls come before the first
    // OnDestroy.
    EXPECT_EQ(calls, (Calls{"other.Update", "other.LateUpdate", "child.OnDisable", "parent.OnDisable",
                            "child.OnDestroy", "parent.OnDestroy"}));
    ASSERT_EQ(engine->AllObjects().size(), 1u);
    EXPECT_EQ(engine->AllObjects()[0]->GetName(), "other");
}

TEST_F(EngineTest, RefNeverRevivesOnSlotReuseAndAbsentUseIsCaught) {
    auto& a = GameObject::Create("a");
    Ref<GameObject> old = a;
    Destroy(a);
    engine->Step(0.01f);
    auto& b = GameObject::Create("b");  // reuses the freed slot
    // Both handles have the same index, so the index alone cannot tell the old object from the new
    // one.
    EXPECT_EQ(b.GetHandle().index, old.GetHandle().index);
    EXPECT_FALSE(old);
    EXPECT_THROW(old->GetName(), AbsentRefError);

    struct UsesAbsent : Component {
        Ref<GameObject> target;
        int updates = 0;
        void Update() override {
            // Counted before the line that throws, so the count shows how often the engine entered
            // Update.
            ++updates;
            target->SetName("boom");
        }
    };
    auto& user = GameObject::Create("user").AddComponent<UsesAbsent>();
    user.target = old;
    CaptureLog log;
    engine->Step(0.01f);
    engine->Step(0.01f);
    // The exception from the first frame neither escaped Step nor stopped the component from being
    // updated again.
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
    // The child was awake before its parent was switched off, and the step adds nothing: Start
    // stays pending until a frame in which the object is active.
    EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable", "c.OnDisable"}));
    calls.clear();
    parent.SetActive(true);
    engine->Step(0.02f);
    // Awake is not repeated on reactivation; OnEnable is, and the pending Start now runs.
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
    // Start does not run again after re-enabling. No FixedUpdate shows either: the accumulated
    // time reaches 0.02 s in the frame where the component is disabled, and the last frame holds
    // only 0.01 s.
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
    // Focus and quit are delivered immediately, with no step in between.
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
    // The path is relative to the transform searched from, so it leaves out the root's own name.
    EXPECT_EQ(root.GetTransform().Find("mid/leaf"), &leaf.GetTransform());
    EXPECT_EQ(engine->FindObjectsWithTag("Drag"), std::vector<GameObject*>{&mid});
    // Switching off the middle object also hides the leaf, which is itself still active; searches
    // skip it unless asked to include inactive objects.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<B>(true), &b);
    EXPECT_TRUE(FindObjectsOfType<B>().empty());
    EXPECT_EQ(FindObjectsOfType<B>(true).size(), 1u);
    CaptureLog log;
    // Layers run from 0 to 31; a value outside is logged and ignored, so the old layer 0 stays.
    leaf.SetLayer(32);
    EXPECT_EQ(leaf.GetLayer(), 0);
    EXPECT_TRUE(log.Contains("outside 0..31"));
}

}  // namespace

// Objects come and go in bulk over several frames; whatever the engine does to keep freeing cheap,
// the survivors stay in creation order, freed ones are gone and their handles absent.
struct Churn {
    const char* name;
    int initial;
    int stride;   // each frame destroys every stride-th survivor, starting with the first
    int created;  // and creates this many, in the same frame
    int frames;
};

class EngineChurnTest : public ::testing::TestWithParam<Churn> {};

// Mirrors the engine's expected contents in a plain list and compares after every frame.
TEST_P(EngineChurnTest, SurvivorsKeepCreationOrder) {
    const Churn churn = GetParam();
    Engine engine;
    struct Named : Component {
        int n = 0;
    };
    std::vector<Ref<GameObject>> live;  // the expected survivors, in creation order
    std::vector<Ref<GameObject>> gone;
    int next = 0;
    // Numbers keep rising over the whole test, so the name and n agree, no name is used twice, and
    // ascending n means creation order.
    auto make = [&] {
        auto& o = GameObject::Create(std::to_string(next));
        o.AddComponent<Named>().n = next++;
        live.push_back(o);
    };
    for (int i = 0; i < churn.initial; ++i) make();
    for (int frame = 0; frame < churn.frames; ++frame) {
        std::vector<Ref<GameObject>> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            // With 30 objects and a stride of 3, indices 0, 3, ... 27 go: 10 destroyed, 20 kept,
            // and one created makes 21 for the next frame.
            if (i % static_cast<std::size_t>(churn.stride) == 0) {
                Destroy(*live[i]);
                gone.push_back(live[i]);
            } else {
                kept.push_back(live[i]);
            }
        }
        // Replaced before make runs, so the new objects are appended behind the survivors.
        live = kept;
        for (int i = 0; i < churn.created; ++i) make();
        engine.Step(0.005f);

        std::vector<int> expected, found, listed;
        for (const auto& o : live) expected.push_back(o->GetComponent<Named>()->n);
        for (const Named* c : engine.FindObjectsOfType<Named>()) found.push_back(c->n);
        for (const GameObject* o : engine.AllObjects()) listed.push_back(o->GetComponent<Named>()->n);
        // The component search and the object list are compared separately, since both must keep
        // creation order.
        ASSERT_EQ(found, expected) << "frame " << frame;
        ASSERT_EQ(listed, expected) << "frame " << frame;
        ASSERT_EQ(engine.ObjectCount(), live.size());
        // back() on an empty vector is undefined, so the name lookup needs at least one survivor.
        if (!live.empty()) {
            EXPECT_EQ(engine.FindObjectByName(live.back()->GetName()), live.back().Get());
        }
    }
    // Checked at the very end, after many slots may have been taken over by newer objects, so a
    // reference that came back to life would show.
    for (const auto& o : gone) EXPECT_FALSE(o);
}

// The cases differ in balance: one shrinks from 40 to 15 without replacement, one holds steady at
// 64 (32 go, 32 come), and one replaces everything each frame.
INSTANTIATE_TEST_SUITE_P(Engine, EngineChurnTest,
                         ::testing::Values(Churn{"FewGoEachFrame", 40, 10, 0, 8},
                                           Churn{"EveryThirdGoesOneComes", 30, 3, 1, 6},
                                           Churn{"HalfGoAsManyCome", 64, 2, 32, 6},
                                           Churn{"AllGoFewCome", 40, 1, 7, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
TEST(EngineHandles, AHandleFromAFinishedEngineResolvesToNothingInTheNext) {
    // A handle is a plain value, so it can outlive the engine that issued it.
    platform::Handle old;
    {
        Engine first;
        old = GameObject::Create("first").GetHandle();
    }
    Engine second;
    auto& fresh = GameObject::Create("second");
    // Makes sure the second engine really handed out the same index; otherwise the lookup below
    // would prove nothing.
    EXPECT_EQ(fresh.GetHandle().index, old.index);
    EXPECT_EQ(second.Objects().Resolve(old), nullptr);
}
}  // namespace
