// The three pointer controllers in a real scene: a camera, Bullet colliders, queued pointer input.

#include "KitTestSupport.h"

#include "kit/input/QvPointerControllers.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace Quorvel;
using namespace Quorvel::Controllers;
using Events::SwipeType;

// Half of the 540 by 960 screen that SetUp sets. The camera looks at the origin, where the crate
// stands, so the crate projects to the middle.
constexpr glm::vec2 kCentre{270.0f, 480.0f};  // where the crate sits on screen
constexpr glm::vec2 kEmpty{40.0f, 60.0f};     // sky

// Hears every record of type T while it lives.
template <class T>
struct Heard : Events::IQvEventListener<T> {
    // Listens from construction to destruction, so a test cannot leave the bus holding a pointer
    // to a dead local.
    Heard() { Events::QvEventStartListening<T>(this); }
    ~Heard() override { Events::QvEventStopListening<T>(this); }
    // The record arrives by value, so each stored copy keeps what it said when raised, even if a
    // later raise changes the shared record.
    void OnQvEvent(T e) override { records.push_back(e); }
    std::vector<T> records;
};

// Puts a tagged crate at the origin and a camera 10 units in front of it. A test adds one
// controller to the camera, then plays pointer input frame by frame and reads what was raised.
class PointerScene : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Screen::SetSize(540, 960);
        auto& crate = platform::GameObject::Create("Crate");
        crate.AddComponent<platform::BoxCollider>();
        crate.SetTag("Selectable");
        this->crate = &crate;
        auto& cam = platform::GameObject::Create("Camera");
        cam.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        cam.AddComponent<platform::Camera>();
        camera = &cam;
        engine.Step(0.0f);
    }
    // Adds a controller to the camera object and runs an empty frame, so that the controller is in
    // place before the first input arrives.
    template <class C>
    C& Add() {
        auto& c = camera->AddComponent<C>();
        engine.Step(0.0f);
        return c;
    }
    // Queued input is taken up by the next frame. The helpers queue one event and step once, so a
    // press, a move and a release fall in separate frames and the controllers see each of them.
    void Down(glm::vec2 at) { input.QueuePointerDown(at), engine.Step(kFrame); }
    void MoveTo(glm::vec2 at) { input.QueuePointerMove(at), engine.Step(kFrame); }
    void Up(glm::vec2 at) { input.QueuePointerUp(at), engine.Step(kFrame); }

    static constexpr float kFrame = 1.0f / 60.0f;
    platform::Engine engine;
    // Both services come after the engine because their initialisers call it, and members are
    // initialised in declaration order.
    platform::InputService& input = engine.AddService<platform::InputService>();
    platform::PhysicsWorld& physics = engine.AddService<platform::PhysicsWorld>();
    platform::GameObject* crate = nullptr;
    platform::GameObject* camera = nullptr;
};

// --- click to select ---

TEST_F(PointerScene, SelectReportsPressAndReleaseOnATaggedObjectOnly) {
    Add<QvClickToSelect>();
    Heard<Events::QvClickToSelectEvent> heard;
    Down(kCentre);
    Up(kCentre);
    ASSERT_EQ(heard.records.size(), 2u);
    EXPECT_EQ(heard.records[0].EventType, Events::ClickToSelectEventType::OnSelection);
    EXPECT_EQ(heard.records[0].SceneObject, crate);
    EXPECT_EQ(heard.records[1].EventType, Events::ClickToSelectEventType::OnRelease);

    heard.records.clear();
    Down(kEmpty);  // a release without a selection raises nothing
    Up(kEmpty);
    // The press now hits the crate but fails the tag filter, which is a different way to select
    // nothing than pressing on empty sky.
    crate->SetTag("Untagged");
    Down(kCentre);
    Up(kCentre);
    EXPECT_TRUE(heard.records.empty());
}

// The tag filter is applied when a press begins. A change in the middle of a press therefore
// cannot orphan the selection, and its release is still reported.
TEST_F(PointerScene, RetaggingDuringAPressLeavesThatPressAndAppliesToTheNext) {
    auto& select = Add<QvClickToSelect>();
    Heard<Events::QvClickToSelectEvent> heard;
    Down(kCentre);
    Events::QvClickToSelectEvent::ChangeTag("Crate");
    EXPECT_EQ(select.tagToFilter, "Crate");
    EXPECT_EQ(select.SelectedObject(), crate);  // the press that began keeps its object
    Up(kCentre);
    Down(kCentre);  // the crate is still "Selectable": no longer picked
    Up(kCentre);
    std::vector<Events::ClickToSelectEventType> kinds;
    for (const auto& r : heard.records) kinds.push_back(r.EventType);
    // The tag change travels on the same channel as the selections, so it shows up between them.
    // The second press would have added a fourth record had the crate still matched.
    EXPECT_EQ(kinds, (std::vector{Events::ClickToSelectEventType::OnSelection, Events::ClickToSelectEventType::ChangeTag,
                                  Events::ClickToSelectEventType::OnRelease}));
}

TEST_F(PointerScene, SelectSwitchedOffStillEndsItsPressSilentlyAndItsRecordIsShared) {
    auto& select = Add<QvClickToSelect>();
    Heard<Events::QvClickToSelectEvent> heard;
    // Names the tag the controller already filters by: it changes nothing there but fills the Tag
    // of the shared record, which the next raise is then seen to carry.
    Events::QvClickToSelectEvent::ChangeTag("Selectable");
    Events::QvClickToSelectEvent::EnableClickToSelect(false);
    // The enabling raise names only Enable: the tag of the raise before rides along.
    ASSERT_EQ(heard.records.size(), 2u);
    EXPECT_EQ(heard.records[1].Tag, "Selectable");
    EXPECT_FALSE(select.isEnabled);
    // Switched off means silent, not blind: the press still picks the crate and the release still
    // lets it go, but the record count stays at 2.
    Down(kCentre);
    EXPECT_EQ(select.SelectedObject(), crate);
    Up(kCentre);
    EXPECT_EQ(select.SelectedObject(), nullptr);
    EXPECT_EQ(heard.records.size(), 2u);
}

TEST_F(PointerScene, SelectPicksTriggerVolumes) {
    crate->GetComponent<platform::BoxCollider>()->SetTrigger(true);
    // Turns triggers off for physics queries in general. The pick has to ask for them itself, or a
    // crate that is just a trigger volume would not be found.
    physics.SetQueriesHitTriggers(false);
    auto& select = Add<QvClickToSelect>();
    Down(kCentre);
    EXPECT_EQ(select.SelectedObject(), crate);
}

// --- click to hold ---

TEST_F(PointerScene, HoldFollowsTheDragAtTheObjectsDepthAndReleases) {
    auto& hold = Add<QvClickToHold>();
    // The hold controller filters by a tag of its own, so the crate's tag from SetUp would not be
    // picked.
    crate->SetTag("Draggable");
    std::vector<platform::GameObject*> selected;
    std::vector<glm::vec3> updates, releases;
    // The three events are static and shared by all hold controllers. The handlers capture locals
    // by reference, so the tokens are kept for removing them at the end.
    const auto s = QvClickToHold::OnSelection.Add([&](platform::GameObject* o) { selected.push_back(o); });
    const auto u = QvClickToHold::OnUpdate.Add([&](platform::GameObject*, glm::vec3 p) { updates.push_back(p); });
    const auto r = QvClickToHold::OnRelease.Add([&](platform::GameObject*, glm::vec3 p) { releases.push_back(p); });

    Down(kCentre);
    ASSERT_EQ(selected, std::vector<platform::GameObject*>{crate});
    // The cursor is hidden for as long as an object is held and comes back with the release.
    EXPECT_FALSE(platform::Input::IsCursorVisible());
    MoveTo(kCentre + glm::vec2(54.0f, 0.0f));
    Up(kCentre + glm::vec2(54.0f, 0.0f));
    EXPECT_TRUE(platform::Input::IsCursorVisible());
    EXPECT_EQ(hold.SelectedObject(), nullptr);
    // The press frame and the move frame give one update each. The release frame raises OnRelease
    // instead of a third update.
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_NEAR(updates[0].x, 0.0f, 1e-3f);
    EXPECT_GT(updates[1].x, 0.1f);  // dragged to the right of the crate, in the crate's plane
    // The pointer is projected to the depth of the held object, so a crate at z = 0 stays in that
    // plane while it is dragged.
    EXPECT_NEAR(updates[1].z, 0.0f, 1e-3f);
    ASSERT_EQ(releases.size(), 1u);
    // The pointer was let go where it last moved to, so the release reports the same place as the
    // last update.
    EXPECT_NEAR(releases[0].x, updates[1].x, 1e-4f);

    // A drag handed to another object carries on with it; switched off, presses pick nothing.
    auto& other = platform::GameObject::Create("Other");
    Down(kCentre);
    Events::QvClickToHoldEvent::ReplaceObject(&other);
    EXPECT_EQ(hold.SelectedObject(), &other);
    Up(kCentre);
    Events::QvClickToHoldEvent::EnableClickToHold(false);
    Down(kCentre);
    EXPECT_EQ(hold.SelectedObject(), nullptr);
    // Two enabled presses, two selections. Handing the drag to another object raises no selection,
    // and neither does the press after switching off.
    EXPECT_EQ(selected.size(), 2u);

    QvClickToHold::OnSelection.Remove(s);
    QvClickToHold::OnUpdate.Remove(u);
    QvClickToHold::OnRelease.Remove(r);
}

TEST_F(PointerScene, HoldDispatcherDrivesEveryHoldControllerThroughTheBus) {
    auto& hold = Add<QvClickToHold>();
    // Sits on an object of its own and holds no reference to the controller; what it changes there
    // can reach it through the bus alone.
    auto& dispatcher = kit_testing::MakeOn<QvClickToHoldEventDispatcher>("Dispatcher");
    dispatcher.ChangeTag("Ball");
    dispatcher.Disable();
    EXPECT_EQ(hold.tagToFilter, "Ball");
    EXPECT_FALSE(hold.isEnabled);
    dispatcher.Enable();
    EXPECT_TRUE(hold.isEnabled);
    // Two separate switches: SetEnabled takes the component off the bus, while isEnabled is the
    // flag the records set. The last Disable is not heard, so the flag stays true.
    hold.SetEnabled(false);  // a disabled component no longer listens
    dispatcher.Disable();
    EXPECT_TRUE(hold.isEnabled);
}

// --- swipe and click ---

TEST(SwipeDirection, OpenQuartersAroundTheAxesAndNothingOnADiagonal) {
    struct Case {
        glm::vec2 delta;  // screen pixels, +y down
        std::optional<SwipeType> swipe;
    };
    // Pairs such as (60, -59) and (59, -60) lie one pixel to either side of the diagonal and give
    // right and up. Equal distances, as in (60, -60), belong to neither quarter and give no swipe.
    // An upward swipe has a negative y, since screen y grows downward.
    const Case cases[] = {
        {{80, 0}, SwipeType::SwipeRight},  {{-80, 0}, SwipeType::SwipeLeft},  {{0, -80}, SwipeType::SwipeUp},
        {{0, 80}, SwipeType::SwipeDown},   {{60, -59}, SwipeType::SwipeRight}, {{59, -60}, SwipeType::SwipeUp},
        {{-60, 59}, SwipeType::SwipeLeft}, {{60, -60}, std::nullopt},          {{-60, -60}, std::nullopt},
        {{60, 60}, std::nullopt},          {{-37, 37}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QvSwipeAndClickController::SwipeFor(c.delta), c.swipe) << c.delta.x << ", " << c.delta.y;
}

TEST_F(PointerScene, SwipeIsReportedOnceWithTheObjectAndNoClickFollows) {
    Add<QvSwipeAndClickController>();
    crate->SetTag("Swipeable");
    Heard<Events::QvSwipeAndClickControllerEvent> heard;
    Down(kCentre);
    MoveTo(kCentre + glm::vec2(0.0f, -30.0f));  // under minSwipeDistance
    EXPECT_TRUE(heard.records.empty());
    // Far enough from the press to count. The longer move and the release that follow belong to
    // the same press, so they add neither a second swipe nor a click.
    MoveTo(kCentre + glm::vec2(0.0f, -80.0f));
    MoveTo(kCentre + glm::vec2(0.0f, -200.0f));
    Up(kCentre + glm::vec2(0.0f, -200.0f));
    ASSERT_EQ(heard.records.size(), 1u);
    EXPECT_EQ(heard.records[0].Event, Events::QvSwipeAndClickControllerEvents::Swipe);
    EXPECT_EQ(heard.records[0].SwipeType, SwipeType::SwipeUp);
    EXPECT_EQ(heard.records[0].SelectedObject, crate);
    EXPECT_NEAR(heard.records[0].WorldPosition.z, 0.0f, 1e-3f);  // at the crate's depth
    // Screen y grows downward and world y upward, so a drag to a smaller screen y gives a positive
    // world y.
    EXPECT_GT(heard.records[0].WorldPosition.y, 0.5f);

    Down(kCentre);  // a tap: Click at the object
    Up(kCentre);
    ASSERT_EQ(heard.records.size(), 2u);
    EXPECT_EQ(heard.records[1].Event, Events::QvSwipeAndClickControllerEvents::Click);
    EXPECT_EQ(heard.records[1].SelectedObject, crate);
    // The click names no swipe type of its own: the swipe's stays in the shared record.
    EXPECT_EQ(heard.records[1].SwipeType, SwipeType::SwipeUp);
}

TEST_F(PointerScene, WrongTagPressSelectsNothingAndItsSwipeComesWithoutAnObject) {
    Add<QvSwipeAndClickController>();  // the crate is "Selectable", not "Swipeable"
    Heard<Events::QvSwipeAndClickControllerEvent> heard;
    Down(kCentre);
    // A swipe does not need a selected object. It is reported with a null one, and as it used up
    // the press, the release adds no click.
    MoveTo(kCentre + glm::vec2(-120.0f, 0.0f));
    Up(kCentre + glm::vec2(-120.0f, 0.0f));
    ASSERT_EQ(heard.records.size(), 1u);
    EXPECT_EQ(heard.records[0].SwipeType, SwipeType::SwipeLeft);
    EXPECT_EQ(heard.records[0].SelectedObject, nullptr);
}

TEST_F(PointerScene, ExactDiagonalDragGivesNoSwipeUntilItLeavesTheDiagonal) {
    Add<QvSwipeAndClickController>();
    Heard<Events::QvSwipeAndClickControllerEvent> heard;
    Down(kEmpty + glm::vec2(100.0f, 200.0f));  // empty space: swipes are still reported
    MoveTo(kEmpty + glm::vec2(160.0f, 140.0f));  // 60 right, 60 up: 45 degrees
    MoveTo(kEmpty + glm::vec2(200.0f, 100.0f));  // still on it
    EXPECT_TRUE(heard.records.empty());
    // Distances are measured from the press, not from the last move. The offset is now (100,
    // -110), so up wins by 10 pixels; the last move alone, 10 pixels long, would be too short for
    // a swipe.
    MoveTo(kEmpty + glm::vec2(200.0f, 90.0f));  // now steeper than the diagonal
    ASSERT_EQ(heard.records.size(), 1u);
    EXPECT_EQ(heard.records[0].SwipeType, SwipeType::SwipeUp);
    EXPECT_EQ(heard.records[0].SelectedObject, nullptr);
    Up(kEmpty + glm::vec2(200.0f, 90.0f));
    EXPECT_EQ(heard.records.size(), 1u);
}

}  // namespace
