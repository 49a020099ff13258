#include "PhysicsTestSupport.h"

#include "platform/log/Log.h"

using namespace platform;
using namespace physics_test;

namespace {

std::vector<std::string>* g_entries = nullptr;

// Records "<own object> <- <other object>" for each entry it hears.
class EntryRecorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        if (g_entries) g_entries->push_back(GetGameObject().GetName() + " <- " + other.GetGameObject().GetName());
    }
};

// Destroys its own object on the first entry, as an arrow does.
class DestroyOnEntry : public Component {
public:
    void OnTriggerEnter(Collider&) override { Destroy(GetGameObject()); }
};

class Throwing : public Component {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("handler failed"); }
};

class TriggersTest : public PhysicsTest {
protected:
    TriggersTest() { g_entries = &entries; }
    ~TriggersTest() override { g_entries = nullptr; }
    std::vector<std::string> entries;
};

TEST_F(TriggersTest, EntryReachesBothObjectsOncePerEntry) {
    auto& zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone.SetTrigger(true);
    zone.GetGameObject().AddComponent<EntryRecorder>();
    auto& unit = Sphere("unit", {10, 0, 0});
    unit.GetGameObject().AddComponent<EntryRecorder>();
    auto disabledListener = &unit.GetGameObject().AddComponent<EntryRecorder>();
    disabledListener->SetEnabled(false);

    engine->Step(0.02f);
    EXPECT_TRUE(entries.empty());

    unit.GetTransform().SetPosition({0.5f, 0, 0});
    engine->StepFrames(5, 0.02f);  // five steps inside: still one entry
    EXPECT_EQ(entries, (Names{"zone <- unit", "unit <- zone"}));

    unit.GetTransform().SetPosition({10, 0, 0});
    engine->Step(0.02f);
    unit.GetTransform().SetPosition({-0.5f, 0, 0});
    engine->Step(0.02f);
    EXPECT_EQ(entries.size(), 4u) << "leaving and coming back is a new entry";

    // Switching the collider off and on while inside counts as leaving and entering.
    unit.SetEnabled(false);
    engine->Step(0.02f);
    unit.SetEnabled(true);
    engine->Step(0.02f);
    EXPECT_EQ(entries.size(), 6u);
}

TEST_F(TriggersTest, PairsThatNeverReportAnEntry) {
    auto& zone = Sphere("zone", {0, 0, 0}, 1.0f);
    zone.SetTrigger(true);
    zone.GetGameObject().AddComponent<EntryRecorder>();
    // Two solids overlapping each other are not a trigger pair.
    auto& a = Sphere("a", {20, 0, 0});
    a.GetGameObject().AddComponent<EntryRecorder>();
    Sphere("b", {20.2f, 0, 0});
    // A second collider on the trigger's own object does not enter it.
    zone.GetGameObject().AddComponent<BoxCollider>();
    engine->StepFrames(3, 0.02f);
    EXPECT_TRUE(entries.empty());
}

TEST_F(TriggersTest, TwoTriggersMeetOnce) {
    auto& a = Sphere("a", {0, 0, 0});
    a.SetTrigger(true);
    a.GetGameObject().AddComponent<EntryRecorder>();
    auto& b = Sphere("b", {0.5f, 0, 0});
    b.SetTrigger(true);
    b.GetGameObject().AddComponent<EntryRecorder>();
    engine->Step(0.02f);
    EXPECT_EQ(entries, (Names{"a <- b", "b <- a"}));
}

TEST_F(TriggersTest, HandlersMayDestroyAndThrowWithoutHarm) {
    auto& arrow = Sphere("arrow", {0, 0, 0}, 0.2f);
    arrow.SetTrigger(true);
    arrow.GetGameObject().AddComponent<DestroyOnEntry>();
    arrow.GetGameObject().AddComponent<EntryRecorder>();  // after the destroy: no longer called
    auto& target = Sphere("target", {0.3f, 0, 0});
    target.GetGameObject().AddComponent<Throwing>();
    target.GetGameObject().AddComponent<EntryRecorder>();
    Ref<GameObject> arrowObject(arrow.GetGameObject());
    CaptureLog log;
    engine->Step(0.02f);
    EXPECT_EQ(entries, Names{}) << "the arrow is gone, so the target hears nothing from it either";
    EXPECT_TRUE(arrowObject.IsAbsent());
    engine->StepFrames(3, 0.02f);
    EXPECT_EQ(world.ColliderCount(), 1u);

    // A throwing handler is logged and the next component still hears the entry.
    auto& zone = Sphere("zone", {0.3f, 0, 0});
    zone.SetTrigger(true);
    engine->Step(0.02f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "handler failed"));
    EXPECT_EQ(entries, (Names{"target <- zone"}));
}

TEST_F(TriggersTest, TriggerFlagSwitchedAtRunTime) {
    auto& zone = Sphere("zone", {0, 0, 0}, 1.0f);
    zone.GetGameObject().AddComponent<EntryRecorder>();
    Sphere("unit", {0.5f, 0, 0}).GetGameObject().AddComponent<EntryRecorder>();
    engine->Step(0.02f);
    EXPECT_TRUE(entries.empty());
    zone.SetTrigger(true);
    engine->Step(0.02f);
    EXPECT_EQ(entries, (Names{"zone <- unit", "unit <- zone"}));
    zone.SetTrigger(false);
    engine->Step(0.02f);
    zone.SetTrigger(true);
    engine->Step(0.02f);
    EXPECT_EQ(entries.size(), 4u);
}

}  // namespace
