/*
 * Checks the event records by publishing them through their static trigger operations and reading
 * back what a subscribed listener received. A capture subscribes in its constructor, copies each
 * record delivered to it and unsubscribes in its destructor, so its scope decides what it hears.
 * Delivery happens inside the trigger call, so results are read right after it with no frame step.
 * Records are shared per event type and an operation overwrites only some of the fields, so the
 * tests pin both the values just written and the older ones that stay.
 */
#include "framework/events/AgentEvent.h"
#include "framework/events/BezierCurveEvent.h"
#include "framework/events/ColliderHandlerEvent.h"
#include "framework/events/QvCameraEvent.h"
#include "framework/events/QvCharacterAddonsManagerEvent.h"
#include "framework/events/QvCharacterManagerEvent.h"
#include "framework/events/QvCharacterSelectionUIEvent.h"
#include "framework/events/QvClickToHoldEvent.h"
#include "framework/events/QvClickToSelectEvent.h"
#include "framework/events/QvEventManager.h"
#include "framework/events/QvGameSpecificEvents.h"
#include "framework/events/QvGenderSelectionEvent.h"
#include "framework/events/QvGlobalTimeManagerEvent.h"
#include "framework/events/QvHitTextEvent.h"
#include "framework/events/QvLevelStateEvent.h"
#include "framework/events/QvLoadingEvent.h"
#include "framework/events/QvOpenTabButtonEvent.h"
#include "framework/events/QvPhysicsBodyEvent.h"
#include "framework/events/QvPointsEvent.h"
#include "framework/events/QvQuestManagerEvent.h"
#include "framework/events/QvSwipeAndClickControllerEvent.h"
#include "framework/events/QvTutorialEvent.h"
#include "framework/events/QvUIButtonEvent.h"
#include "framework/events/QvUserDataEvent.h"
#include "framework/events/QvVersusScreenManagerEvent.h"
#include "framework/events/SpawnableObjectEvent.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Quorvel::Events;

// Keeps the last record of type T it received, while it lives.
template <class T>
struct Capture : IQvEventListener<T> {
    // Subscribing in the constructor means that a capture has to be declared before the trigger it
    // is to observe; until the first record arrives, last stays empty.
    Capture() { QvEventStartListening<T>(this); }
    // The bus was given this object's address, so the capture leaves it before its storage goes
    // away. Otherwise a later trigger of T would call into a dead object.
    ~Capture() override { QvEventStopListening<T>(this); }
    void OnQvEvent(T e) override {
        // The parameter dies when the call returns, so the record is copied. Each delivery
        // replaces the one before it, and only count tells how many there were.
        last = e;
        ++count;
    }
    std::optional<T> last;
    int count = 0;
};

// The explicit cast lets scoped enums, which do not convert to int on their own, be compared with
// the plain numbers in the case table.
template <class E>
int Kind(E kind) { return static_cast<int>(kind); }

// Each trigger operation writes its own kind value.
struct KindCase {
    // Label shown in the failure trace. The ending "type" marks cases that read a second enum
    // field of the record instead of its kind.
    const char* op;
    // Stored while the table is built and run later by the loop, so building the table publishes
    // nothing.
    std::function<void()> trigger;
    // Reads the captured field at the time of the call, so it has to run after trigger. It gives
    // no value when nothing was received, which is unequal to any expected number and fails the
    // case instead of reading an empty optional.
    std::function<std::optional<int>()> observed;
    // Written as a number and not as an enumerator, so that reordering or renumbering an enum
    // fails the test even though all the names still compile.
    int expected;
};

// Runs a table of operations against one capture per event type. No engine is created, so object
// arguments are null pointers or an empty reference, and the enum values alone are compared.
TEST(EventRecordsTest, EveryTriggerOperationPublishesItsKind) {
    Capture<QvGameSpecificEvents::GameEvents> game;
    Capture<QvLevelStateEvent> level;
    Capture<QvOpenTabButtonEvent> tab;
    Capture<QvTutorialEvent> tutorial;
    Capture<QvGlobalTimeManagerEvent> time;
    Capture<QvQuestManagerEvent> quest;
    Capture<QvUserDataEvent> user;
    Capture<QvVersusScreenManagerEvent> versus;
    Capture<QvCameraEvent> camera;
    Capture<BezierCurveEvent> bezier;
    Capture<ColliderHandlerEvent> collider;
    Capture<QvClickToHoldEvent> hold;
    Capture<QvClickToSelectEvent> select;
    Capture<QvSwipeAndClickControllerEvent> swipe;
    Capture<QvCharacterManagerEvent> characters;
    Capture<QvCharacterAddonsManagerEvent> addons;
    Capture<QvCharacterSelectionUIEvent> selectionUi;

    using GE = Quorvel::Core::QvConstants::Enums::GameEvents;
    // Builds the reader of one case from a capture and a pointer to member. The capture is held by
    // reference and must outlive the table, which holds because the captures are declared above
    // it; the member pointer is copied.
    auto of = [](auto& capture, auto field) {
        // The return type is spelled out because the two returns, nullopt and an int, would
        // otherwise deduce different types and not compile.
        return [&capture, field]() -> std::optional<int> {
            if (!capture.last) return std::nullopt;
            return Kind((*capture.last).*field);
        };
    };
    // Refers to no object. The closures that need it take a copy, so they do not depend on this
    // variable.
    const platform::Ref<platform::GameObject> none;
    // Where an event type has several operations, the one with kind 0 follows one with a nonzero
    // kind. The time operations expect 1, 2, 3 and then 0: if DoSlowMotion did not write its kind,
    // the shared record would still hold 3 and the case would fail. In first place, a field that
    // merely started at zero could pass unnoticed.
    const std::vector<KindCase> cases = {
        {"GameEvents.Trigger", [] { QvGameSpecificEvents::GameEvents::Trigger(GE::LevelFailed); },
         of(game, &QvGameSpecificEvents::GameEvents::gameEvents), 4},
        {"QvLevelStateEvent.Trigger", [] { QvLevelStateEvent::Trigger(QvLevelState::Progress); },
         of(level, &QvLevelStateEvent::State), 2},
        {"QvOpenTabButtonEvent.Disable", [] { QvOpenTabButtonEvent::Disable(nullptr); }, of(tab, &QvOpenTabButtonEvent::Event), 1},
        {"QvOpenTabButtonEvent.Enable", [] { QvOpenTabButtonEvent::Enable(nullptr); }, of(tab, &QvOpenTabButtonEvent::Event), 0},
        {"QvTutorialEvent.Next", [] { QvTutorialEvent::Next(); }, of(tutorial, &QvTutorialEvent::TutorialEvent), 1},
        {"QvTutorialEvent.Previous", [] { QvTutorialEvent::Previous(); }, of(tutorial, &QvTutorialEvent::TutorialEvent), 2},
        {"QvTutorialEvent.EndTutorial", [] { QvTutorialEvent::EndTutorial(); }, of(tutorial, &QvTutorialEvent::TutorialEvent), 3},
        {"QvTutorialEvent.StartTutorial", [] { QvTutorialEvent::StartTutorial(); }, of(tutorial, &QvTutorialEvent::TutorialEvent), 0},
        {"QvTutorialEvent.Trigger", [] { QvTutorialEvent::Trigger(QvTutorialEventType::EndTutorial); },
         of(tutorial, &QvTutorialEvent::TutorialEvent), 3},
        {"QvGlobalTimeManagerEvent.DoFastMotion", [] { QvGlobalTimeManagerEvent::DoFastMotion(1); },
         of(time, &QvGlobalTimeManagerEvent::Event), 1},
        {"QvGlobalTimeManagerEvent.DoRealTime", [] { QvGlobalTimeManagerEvent::DoRealTime(); }, of(time, &QvGlobalTimeManagerEvent::Event), 2},
        {"QvGlobalTimeManagerEvent.StopTime", [] { QvGlobalTimeManagerEvent::StopTime(); }, of(time, &QvGlobalTimeManagerEvent::Event), 3},
        {"QvGlobalTimeManagerEvent.DoSlowMotion", [] { QvGlobalTimeManagerEvent::DoSlowMotion(1, 1); },
         of(time, &QvGlobalTimeManagerEvent::Event), 0},
        {"QvQuestManagerEvent.CheckClaimableQuests", [] { QvQuestManagerEvent::CheckClaimableQuests(); },
         of(quest, &QvQuestManagerEvent::Event), 0},
        {"QvUserDataEvent.CheckSubmitButtonInteraction", [] { QvUserDataEvent::CheckSubmitButtonInteraction(); },
         of(user, &QvUserDataEvent::Event), 1},
        {"QvUserDataEvent.SaveData", [] { QvUserDataEvent::SaveData({}); }, of(user, &QvUserDataEvent::Event), 0},
        {"QvVersusScreenManagerEvent.DisableVsScreen", [] { QvVersusScreenManagerEvent::DisableVsScreen(); },
         of(versus, &QvVersusScreenManagerEvent::Event), 1},
        {"QvVersusScreenManagerEvent.EnablePlayerObject", [] { QvVersusScreenManagerEvent::EnablePlayerObject(nullptr); },
         of(versus, &QvVersusScreenManagerEvent::Event), 2},
        {"QvVersusScreenManagerEvent.EnableOpponentObject", [] { QvVersusScreenManagerEvent::EnableOpponentObject(3); },
         of(versus, &QvVersusScreenManagerEvent::Event), 3},
        {"QvVersusScreenManagerEvent.EnableVsScreen", [] { QvVersusScreenManagerEvent::EnableVsScreen(); },
         of(versus, &QvVersusScreenManagerEvent::Event), 0},
        {"QvCameraEvent.AssignCamera", [] { QvCameraEvent::AssignCamera(QvCameraTypes::UICamera, nullptr); },
         of(camera, &QvCameraEvent::Event), 0},
        {"QvCameraEvent.AssignCamera type", [] { QvCameraEvent::AssignCamera(QvCameraTypes::UICamera, nullptr); },
         of(camera, &QvCameraEvent::CameraType), 1},
        {"BezierCurveEvent.Stop", [none] { BezierCurveEvent::Stop(none); }, of(bezier, &BezierCurveEvent::eventType), 1},
        {"BezierCurveEvent.Setup", [none] { BezierCurveEvent::Setup(none, nullptr, nullptr, {}); },
         of(bezier, &BezierCurveEvent::eventType), 0},
        {"ColliderHandlerEvent.Trigger", [none] { ColliderHandlerEvent::Trigger(none, ColliderHandlerEventType::EnableTrigger); },
         of(collider, &ColliderHandlerEvent::eventType), 2},
        {"QvClickToHoldEvent.ChangeTag", [] { QvClickToHoldEvent::ChangeTag("t"); }, of(hold, &QvClickToHoldEvent::Event), 1},
        {"QvClickToHoldEvent.ReplaceObject", [none] { QvClickToHoldEvent::ReplaceObject(none); }, of(hold, &QvClickToHoldEvent::Event), 2},
        {"QvClickToHoldEvent.EnableClickToHold", [] { QvClickToHoldEvent::EnableClickToHold(true); },
         of(hold, &QvClickToHoldEvent::Event), 0},
        {"QvClickToSelectEvent.ChangeTag", [] { QvClickToSelectEvent::ChangeTag("t"); }, of(select, &QvClickToSelectEvent::EventType), 1},
        {"QvClickToSelectEvent.OnSelection", [none] { QvClickToSelectEvent::OnSelection(none); },
         of(select, &QvClickToSelectEvent::EventType), 2},
        {"QvClickToSelectEvent.OnRelease", [none] { QvClickToSelectEvent::OnRelease(none); },
         of(select, &QvClickToSelectEvent::EventType), 3},
        {"QvClickToSelectEvent.EnableClickToSelect", [] { QvClickToSelectEvent::EnableClickToSelect(false); },
         of(select, &QvClickToSelectEvent::EventType), 0},
        {"QvSwipeAndClickControllerEvent.ChangeTag", [] { QvSwipeAndClickControllerEvent::ChangeTag("t"); },
         of(swipe, &QvSwipeAndClickControllerEvent::Event), 1},
        {"QvSwipeAndClickControllerEvent.Swipe", [none] { QvSwipeAndClickControllerEvent::Swipe(SwipeType::SwipeLeft, none, {}); },
         of(swipe, &QvSwipeAndClickControllerEvent::Event), 2},
        {"QvSwipeAndClickControllerEvent.Click", [none] { QvSwipeAndClickControllerEvent::Click(none, {}); },
         of(swipe, &QvSwipeAndClickControllerEvent::Event), 3},
        {"QvSwipeAndClickControllerEvent.EnableClickToHold", [] { QvSwipeAndClickControllerEvent::EnableClickToHold(true); },
         of(swipe, &QvSwipeAndClickControllerEvent::Event), 0},
        {"QvCharacterManagerEvent.SelectCharacter", [] { QvCharacterManagerEvent::SelectCharacter(); },
         of(characters, &QvCharacterManagerEvent::Event), 1},
        {"QvCharacterManagerEvent.LoadAddon", [] { QvCharacterManagerEvent::LoadAddon(nullptr, true); },
         of(characters, &QvCharacterManagerEvent::Event), 2},
        {"QvCharacterManagerEvent.SelectAddon", [] { QvCharacterManagerEvent::SelectAddon(); },
         of(characters, &QvCharacterManagerEvent::Event), 3},
        {"QvCharacterManagerEvent.UnlockCharacter", [] { QvCharacterManagerEvent::UnlockCharacter(true); },
         of(characters, &QvCharacterManagerEvent::Event), 4},
        {"QvCharacterManagerEvent.UnlockAddon", [] { QvCharacterManagerEvent::UnlockAddon(true); },
         of(characters, &QvCharacterManagerEvent::Event), 5},
        {"QvCharacterManagerEvent.SyncData", [] { QvCharacterManagerEvent::SyncData(); }, of(characters, &QvCharacterManagerEvent::Event), 6},
        {"QvCharacterManagerEvent.RefreshUI", [] { QvCharacterManagerEvent::RefreshUI(); }, of(characters, &QvCharacterManagerEvent::Event), 7},
        {"QvCharacterManagerEvent.LoadData", [] { QvCharacterManagerEvent::LoadData(); }, of(characters, &QvCharacterManagerEvent::Event), 8},
        {"QvCharacterManagerEvent.LoadAddonData", [] { QvCharacterManagerEvent::LoadAddonData(QvCharacterAddonsType::Hair, false); },
         of(characters, &QvCharacterManagerEvent::Event), 9},
        {"QvCharacterManagerEvent.LoadCharacter", [] { QvCharacterManagerEvent::LoadCharacter(false); },
         of(characters, &QvCharacterManagerEvent::Event), 0},
        {"QvCharacterAddonsManagerEvent.DisableAddon", [] { QvCharacterAddonsManagerEvent::DisableAddon(QvCharacterAddonsType::Hat, nullptr); },
         of(addons, &QvCharacterAddonsManagerEvent::Event), 1},
        {"QvCharacterAddonsManagerEvent.EnableAddon", [] { QvCharacterAddonsManagerEvent::EnableAddon(QvCharacterAddonsType::Shoes, nullptr); },
         of(addons, &QvCharacterAddonsManagerEvent::Event), 0},
        {"QvCharacterAddonsManagerEvent.EnableAddon type", [] { QvCharacterAddonsManagerEvent::EnableAddon(QvCharacterAddonsType::Shoes, nullptr); },
         of(addons, &QvCharacterAddonsManagerEvent::AddonType), 8},
        {"QvCharacterSelectionUIEvent.DisableCharacterSelectionPanel", [] { QvCharacterSelectionUIEvent::DisableCharacterSelectionPanel(); },
         of(selectionUi, &QvCharacterSelectionUIEvent::Event), 1},
        {"QvCharacterSelectionUIEvent.EnableCharacterSelectionPanel", [] { QvCharacterSelectionUIEvent::EnableCharacterSelectionPanel(); },
         of(selectionUi, &QvCharacterSelectionUIEvent::Event), 0},
    };
    // Cases run in table order on the same captures and shared records, so each one sees what the
    // cases before it left behind.
    for (const KindCase& c : cases) {
        // The expectation below is one line for the whole table, so the trace adds the operation's
        // name to a failure. The check is not fatal, and the remaining cases still run.
        SCOPED_TRACE(c.op);
        c.trigger();
        EXPECT_EQ(c.observed(), c.expected);
    }
}

// Publishes two or three operations of one event type in a row and checks that the last record
// mixes new values with older ones. Each block has its own capture, which leaves the bus at the
// closing brace, and writes the older values itself, so it does not depend on what earlier tests
// left in the shared record.
TEST(EventRecordsTest, FieldsATriggerDoesNotWriteKeepTheirLastValue) {
    // Has to exist before the first object is created and to outlive the blocks that use the
    // objects.
    platform::Engine engine;
    auto& first = platform::GameObject::Create("First");
    auto& second = platform::GameObject::Create("Second");
    auto& start = platform::GameObject::Create("Start");
    auto& end = platform::GameObject::Create("End");
    auto& inner = platform::GameObject::Create("Inner");

    {
        Capture<BezierCurveEvent> bezier;
        const platform::Transform* points[] = {&inner.GetTransform()};
        // The operation is given transforms, but the record keeps references to the game objects
        // that own them. That is why the checks below compare with start, end and inner
        // themselves.
        BezierCurveEvent::Setup(first, &start.GetTransform(), &end.GetTransform(), points);
        // Stop is given an object and nothing else: it replaces obj and the kind, while the two
        // end points and the control points keep what Setup wrote.
        BezierCurveEvent::Stop(second);
        ASSERT_TRUE(bezier.last);
        const BezierCurveEvent& e = *bezier.last;
        EXPECT_EQ(e.eventType, BezierCurveEventType::Stop);
        EXPECT_EQ(e.obj.Get(), &second);
        EXPECT_EQ(e.startingPoint.Get(), &start);
        EXPECT_EQ(e.endingPoint.Get(), &end);
        // Fatal, because the next line indexes the first element.
        ASSERT_EQ(e.controlPoints.size(), 1u);
        EXPECT_EQ(e.controlPoints[0].Get(), &inner);
    }
    {
        Capture<QvGlobalTimeManagerEvent> time;
        // The 2 ends up in StopTimeAfter. DoFastMotion takes a single value, writes 0.5 to
        // NormalizeTime and leaves the 2 in place, so the record it delivers holds 0.5 and 2.
        QvGlobalTimeManagerEvent::DoSlowMotion(2, 1);
        QvGlobalTimeManagerEvent::DoFastMotion(0.5f);
        ASSERT_TRUE(time.last);
        EXPECT_EQ(time.last->Event, GlobalTimeEvents::DoFastMotion);
        EXPECT_FLOAT_EQ(time.last->NormalizeTime, 0.5f);
        EXPECT_FLOAT_EQ(time.last->StopTimeAfter, 2.0f);
        // StopTime takes no argument but still writes NormalizeTime, setting it to 0.
        // StopTimeAfter is not reset, so the 2 from the slow motion is delivered once more.
        QvGlobalTimeManagerEvent::StopTime();
        EXPECT_FLOAT_EQ(time.last->NormalizeTime, 0.0f);
        EXPECT_FLOAT_EQ(time.last->StopTimeAfter, 2.0f);
    }
    {
        Capture<QvClickToHoldEvent> hold;
        // Three operations write three different fields, so the last record holds true, first and
        // "Enemy" together. The count of 3 shows one delivery per operation.
        QvClickToHoldEvent::EnableClickToHold(true);
        QvClickToHoldEvent::ReplaceObject(first);
        QvClickToHoldEvent::ChangeTag("Enemy");
        ASSERT_TRUE(hold.last);
        EXPECT_TRUE(hold.last->Enable);
        EXPECT_EQ(hold.last->SceneObject.Get(), &first);
        EXPECT_EQ(hold.last->Tag, "Enemy");
        EXPECT_EQ(hold.count, 3);
    }
    {
        Capture<QvSwipeAndClickControllerEvent> swipe;
        // Both operations write the object and the position, so Click replaces first with second
        // and {1, 2, 3} with {4, 5, 6}. Click is given no direction, and SwipeRight stays although
        // the last record is a click.
        QvSwipeAndClickControllerEvent::Swipe(SwipeType::SwipeRight, first, {1, 2, 3});
        QvSwipeAndClickControllerEvent::Click(second, {4, 5, 6});
        ASSERT_TRUE(swipe.last);
        EXPECT_EQ(swipe.last->SwipeType, SwipeType::SwipeRight);
        EXPECT_EQ(swipe.last->SelectedObject.Get(), &second);
        EXPECT_EQ(swipe.last->WorldPosition, glm::vec3(4, 5, 6));
    }
    {
        // Stored references read as absent once their object is gone.
        Capture<QvClickToSelectEvent> select;
        QvClickToSelectEvent::OnSelection(first);
        // No frame is stepped after this, so the reference has to read as absent at once. The
        // block comes last because the earlier ones need first alive.
        platform::Destroy(first);
        // ChangeTag does not touch SceneObject. It publishes the record again, so that the capture
        // receives the reference OnSelection stored.
        QvClickToSelectEvent::ChangeTag("Untagged");
        ASSERT_TRUE(select.last);
        EXPECT_TRUE(select.last->SceneObject.IsAbsent());
    }
}

TEST(EventRecordsTest, CharacterCommandsKeepTheDefinitionsOfEarlierCommands) {
    // Definition assets are only ever handled by address here.
    auto* character = reinterpret_cast<Quorvel::Characters::QvCharacterDataSo*>(0x1000);
    // The two addresses differ, so a mix-up of the two definition fields would show. No object
    // lives at either, so the test is limited to operations that store the pointers and pass them
    // on.
    auto* addon = reinterpret_cast<Quorvel::Characters::QvCharacterAddonSo*>(0x2000);
    Capture<QvCharacterManagerEvent> manager;
    // LoadCharacter sets AutoSelect to true, and LoadAddon, which shares that field, turns it to
    // false. SelectCharacter takes no arguments and changes the kind alone, so the last record
    // holds both pointers and the false.
    QvCharacterManagerEvent::LoadCharacter(character, true);
    QvCharacterManagerEvent::LoadAddon(addon, false);
    QvCharacterManagerEvent::SelectCharacter();
    ASSERT_TRUE(manager.last);
    EXPECT_EQ(manager.last->Event, QvCharacterManagerEvents::SelectCharacter);
    EXPECT_EQ(manager.last->CharacterData, character);
    EXPECT_EQ(manager.last->CharacterAddon, addon);
    EXPECT_FALSE(manager.last->AutoSelect);
}

// Each record type has its own capture, so the triggers can all run first and be checked together
// afterwards. User data is the one type triggered twice, to show its payload surviving the second
// operation.
TEST(EventRecordsTest, ValueRecordsCarryTheirPayload) {
    Capture<QvHitTextEvent> hit;
    Capture<QvLoadingEvent> loading;
    Capture<QvPointsEvent> points;
    Capture<QvUserDataEvent> user;
    Capture<QvGenderSelectionEvent> gender;
    QvHitTextEvent::Trigger("+25", {1, 2, 3});
    QvLoadingEvent::UpdateProgress(0.9f);
    // The largest 32-bit int has to arrive exactly; a detour through float would round it to
    // 2147483648.
    QvPointsEvent::UpdatePoints(2147483647);
    // The last number needs more than 32 bits, so a narrower field would lose it. The user event
    // that follows changes the kind and must leave name, gender and time as they are.
    QvUserDataEvent::SaveData({"Ada", Gender::Female, 638000000000000000});
    QvUserDataEvent::CheckSubmitButtonInteraction();
    QvGenderSelectionEvent::SelectGender(Gender::Male);
    EXPECT_EQ(hit.last->Text, "+25");
    EXPECT_EQ(hit.last->Pos, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(loading.last->Progress, 0.9f);
    EXPECT_EQ(points.last->Points, 2147483647);
    EXPECT_EQ(user.last->Event, QvUserDataEvents::CheckSubmitButtonInteraction);
    EXPECT_EQ(user.last->UserData.Name, "Ada");
    EXPECT_EQ(user.last->UserData.Gender, Gender::Female);
    EXPECT_EQ(user.last->UserData.TimeCreated, 638000000000000000);
    EXPECT_EQ(gender.last->SelectedGender, Gender::Male);
}

// Channel types for the generic records.
struct Ball {};
struct Crate {};

// Each type argument gives the template its own listeners and its own record. Ball and Crate are
// empty and used by no other test here, so fields not written below still hold their initial
// values.
TEST(EventRecordsTest, GenericRecordsKeepOneChannelAndOneSharedRecordPerTypeArgument) {
    Capture<QvPhysicsBodyEvent<Ball>> balls;
    Capture<QvPhysicsBodyEvent<Crate>> crates;
    QvPhysicsBodyEvent<Ball>::AddForce({0, 10, 0}, platform::ForceMode::Impulse);
    EXPECT_EQ(balls.count, 1);
    EXPECT_EQ(crates.count, 0);

    QvPhysicsBodyEvent<Crate>::SetKinematic(true);
    ASSERT_TRUE(crates.last);
    EXPECT_EQ(crates.last->Force, glm::vec3(0.0f)) << "the Ball channel's force leaked into the Crate record";
    EXPECT_TRUE(crates.last->IsKinematic);

    // ResetVelocity passes nothing, so the force and mode of the earlier AddForce are delivered
    // again. IsKinematic is still false because SetKinematic(true) went to the Crate record.
    QvPhysicsBodyEvent<Ball>::ResetVelocity();
    EXPECT_EQ(balls.last->Event, QvPhysicsBodyEvents::ResetVelocity);
    EXPECT_EQ(balls.last->Force, glm::vec3(0, 10, 0));
    EXPECT_EQ(balls.last->ForceMode, platform::ForceMode::Impulse);
    EXPECT_FALSE(balls.last->IsKinematic);

    // The same separation holds when the payload itself has the argument type: the text reaches
    // names, while the int capture stays at zero deliveries.
    Capture<SpawnableObjectEvent<std::string>> names;
    Capture<SpawnableObjectEvent<int>> numbers;
    SpawnableObjectEvent<std::string>::Trigger("Soldier");
    EXPECT_EQ(names.last->DataToTransfer, "Soldier");
    EXPECT_EQ(numbers.count, 0);
}

// Uses a local tower type with a vector inside to show that the record holds its own copy and not
// a view of the caller's data.
TEST(EventRecordsTest, AgentRecordCopiesTheTowerDataWhole) {
    struct TestTowerData {
        int towerId = 0;
        std::vector<int> layers;
    };
    using TestAgentEvent = BasicAgentEvent<TestTowerData>;
    Capture<TestAgentEvent> agents;
    TestTowerData data{3, {8, 9}};
    // The record takes {8, 9} here. Pushing 10 afterwards changes the caller's vector only, so the
    // captured layers still have two entries.
    TestAgentEvent::AgentSpawn(data, false);
    data.layers.push_back(10);
    ASSERT_TRUE(agents.last);
    EXPECT_EQ(agents.last->Event, AgentEvents::Spawn);
    EXPECT_EQ(agents.last->AgentTowerData.layers, (std::vector<int>{8, 9}));
    EXPECT_FALSE(agents.last->IsEnemyAgent);
    // A new trigger copies the data as it is now, so the layers are 8, 9 and 10. Between triggers
    // nothing links the record to data.
    TestAgentEvent::AgentDeath(data, true);
    EXPECT_EQ(agents.last->Event, AgentEvents::Death);
    EXPECT_EQ(agents.last->AgentTowerData.layers.size(), 3u);
    EXPECT_TRUE(agents.last->IsEnemyAgent);
}

}  // namespace
