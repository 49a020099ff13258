/*
 * Plays scripted pointer strokes against small button layouts and checks which button gets the
 * click and whether the world still sees the press. A test queues strokes on the input service,
 * and stepping the engine hands a press and its release over in separate frames; the interface
 * then finds the topmost target under the point. Click counters, captured by reference, show the
 * result. The listener tests at the end need no pointer and call Click on a button directly.
 */
#include "UiTestSupport.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <stdexcept>
#include <vector>

namespace platform::test {
namespace {

class PointerTest : public UiScene {};

TEST_F(PointerTest, ScriptedTapClicksTheButtonOnceAndIsKeptFromTheWorld) {
    int clicks = 0;
    MakeButton("Battle", root, {100, 100}, {200, 80}, clicks);
    Button* found = UiSystem::FindButton("Battle");
    ASSERT_NE(found, nullptr);
    // The rectangle starts at (100, 100) and measures 200 x 80, so its centre is 100 + 200 / 2 =
    // 200 across and 100 + 80 / 2 = 140 down.
    const glm::vec2 centre = UiSystem::ScreenCentreOf(*found->GetComponent<RectTransform>());
    EXPECT_EQ(centre, glm::vec2(200, 140));

    input.QueuePointerDown(centre);
    input.QueuePointerUp(centre);
    // Both strokes are queued already, yet this step delivers only the press. That gap of one
    // frame is what lets the checks below see the button held down.
    engine.Step(0.016f);
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    EXPECT_TRUE(found->IsPressed());
    EXPECT_TRUE(ui.IsPointerOverUi());
    // The service's raw state still reports the press, while the Input query that world code uses
    // hides it. Checking both proves the press was withheld and not lost.
    EXPECT_TRUE(input.RawMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "world code must not see a press that hit the interface";
    engine.Step(0.016f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(found->IsPressed());
    // The release is withheld as well, so the world never sees half of a tap that belonged to the
    // interface.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    engine.StepFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TapOutsideEveryTargetReachesTheWorld) {
    int clicks = 0;
    MakeButton("Battle", root, {100, 100}, {200, 80}, clicks);
    // The button covers 100 to 300 across and 100 to 180 down, so this point misses it.
    input.QueuePointerDown({600, 600});
    engine.Step(0.016f);
    EXPECT_FALSE(ui.IsPointerOverUi());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    input.QueuePointerUp({600, 600});
    engine.Step(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, OverlappingButtonsOnlyTheTopOneIsClicked) {
    int lowerClicks = 0, upperClicks = 0;
    Button& lower = MakeButton("Lower", root, {100, 100}, {200, 200}, lowerClicks);
    Button& upper = MakeButton("Upper", root, {150, 150}, {200, 200}, upperClicks);

    // Lower covers 100 to 300 on both axes and Upper 150 to 350, so (200, 200) lies in both and
    // (120, 120) in Lower alone.
    Tap({200, 200});  // inside both
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);

    Tap({120, 120});  // only the lower one is there
    EXPECT_EQ(lowerClicks, 1);
    EXPECT_EQ(upperClicks, 1);

    // Drawing order decides: move the lower one last among its siblings and it wins.
    lower.GetTransform().SetSiblingIndex(1);
    // Lower now has sibling index 1 and Upper has moved down to 0. The same point therefore picks
    // the other button, though neither rectangle has changed.
    Tap({200, 200});
    EXPECT_EQ(lowerClicks, 2);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(ui.ButtonAt({200, 200}), &lower);
    (void)upper;
}

TEST_F(PointerTest, LaterCanvasSortsOnTopWhateverTheCreationOrder) {
    int backClicks = 0, frontClicks = 0;
    GameObject& front = GameObject::Create("Front");
    front.AddComponent<Canvas>().SetSortingOrder(5);
    // A and B cover the same square and A is created first. Only the sorting order of 5 against 0
    // can put A on top.
    MakeButton("A", front.GetTransform(), {0, 0}, {100, 100}, frontClicks);
    MakeButton("B", root, {0, 0}, {100, 100}, backClicks);  // default canvas, order 0
    Tap({50, 50});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
}

TEST_F(PointerTest, LabelInsideAButtonPassesThePressToIt) {
    int clicks = 0;
    Button& button = MakeButton("Buy", root, {100, 100}, {200, 80}, clicks);
    // The label is a child stretched over the whole button, so it lies above the button's image at
    // the tapped point. The tap must still count for the parent that carries the Button.
    RectTransform& label = RectTransform::Create("Label", &button.GetTransform());
    label.Stretch();
    label.GetGameObject().AddComponent<Text>().SetText("+150");
    Tap({200, 140});
    EXPECT_EQ(clicks, 1);
}

struct BlockCase {
    const char* name;
    bool topInteractable;
    bool topRaycastTarget;
    bool groupInteractable;
    bool groupBlocks;
    // Clicks expected from one tap. Zero for both means the tap was swallowed: the top button
    // blocked it without being clicked.
    int expectedTop, expectedBottom;
};

class BlockingTest : public UiScene, public ::testing::WithParamInterface<BlockCase> {};

// A button lies over another; the top one's flags (and a CanvasGroup around it) decide who gets
// the tap. Not interactable still blocks; only a graphic that lets rays through gives way.
TEST_P(BlockingTest, TopButtonFlagsDecideWhoGetsTheTap) {
    const BlockCase& c = GetParam();
    int top = 0, bottom = 0;
    MakeButton("Bottom", root, {0, 0}, {300, 300}, bottom);
    // Created after Bottom, so it and its children lie above it. It sits at the canvas origin,
    // which makes Top's offset of 50 a screen position too: Top covers 50 to 150, and the tap at
    // (100, 100) is its centre.
    RectTransform& groupRect = Element("Group", root, {0, 0}, {300, 300});
    CanvasGroup& group = groupRect.GetGameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(c.groupInteractable);
    group.SetBlocksRaycasts(c.groupBlocks);
    Button& upper = MakeButton("Top", groupRect.GetTransform(), {50, 50}, {100, 100}, top);
    upper.SetInteractable(c.topInteractable);
    // Whether rays are caught is a property of the image, while being interactable is one of the
    // button. The two are set apart so that each can be tested alone.
    upper.GetComponent<UiImage>()->SetRaycastTarget(c.topRaycastTarget);

    Tap({100, 100});
    EXPECT_EQ(top, c.expectedTop);
    EXPECT_EQ(bottom, c.expectedBottom);
}

// Each row after the first turns off exactly one flag, so a failing case points at the flag that
// caused it. The name becomes part of the test's name and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockingTest,
    ::testing::Values(BlockCase{"Interactable", true, true, true, true, 1, 0},
                      BlockCase{"NotInteractableStillBlocks", false, true, true, true, 0, 0},
                      BlockCase{"NoRaycastTargetPassesThrough", true, false, true, true, 0, 1},
                      BlockCase{"GroupNotInteractableBlocks", true, true, false, true, 0, 0},
                      BlockCase{"GroupNotBlockingPassesThrough", true, true, true, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, PressAndReleaseMustBothBeOnTheSameButton) {
    int aClicks = 0, bClicks = 0;
    MakeButton("A", root, {0, 0}, {100, 100}, aClicks);
    MakeButton("B", root, {200, 0}, {100, 100}, bClicks);

    input.QueuePointerDown({50, 50});
    // B covers 200 to 300 across, so the release lands on a real button, but not on the one that
    // was pressed.
    input.QueuePointerUp({250, 50});  // slid off A and released over B
    engine.StepFrames(2);
    input.QueuePointerDown({600, 600});  // pressed on nothing, released over A
    input.QueuePointerUp({50, 50});
    engine.StepFrames(2);
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);

    input.QueuePointerDown({10, 10});  // moving about inside the button is still a click
    input.QueuePointerMove({90, 90});
    input.QueuePointerUp({90, 90});
    // Two frames are enough for three strokes here: the move does not take a frame of its own.
    engine.StepFrames(2);
    EXPECT_EQ(aClicks, 1);
}

TEST_F(PointerTest, ButtonMadeNonInteractableOrDestroyedWhilePressedIsNotClicked) {
    int clicks = 0;
    Button& button = MakeButton("A", root, {0, 0}, {100, 100}, clicks);
    input.QueuePointerDown({50, 50});
    engine.Step(0.016f);
    // Changed between press and release, so the flag has to be looked at again when the release
    // arrives.
    button.SetInteractable(false);
    input.QueuePointerUp({50, 50});
    engine.Step(0.016f);
    EXPECT_EQ(clicks, 0);

    // Made interactable again, so that in the second half only the destruction can be what
    // prevents the click.
    button.SetInteractable(true);
    input.QueuePointerDown({50, 50});
    engine.Step(0.016f);
    engine.Destroy(button.GetGameObject());
    input.QueuePointerUp({50, 50});
    engine.StepFrames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, InactiveObjectsNeitherDrawNorCatchThePointer) {
    int clicks = 0;
    Button& button = MakeButton("A", root, {0, 0}, {100, 100}, clicks);
    button.GetGameObject().SetActive(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui.IsPointerOverUi());
    // An inactive button is skipped by the raycast and by the lookup by name alike.
    EXPECT_EQ(ui.RaycastTop({50, 50}), nullptr);
    EXPECT_EQ(UiSystem::FindButton("A"), nullptr);
}

TEST(ButtonListenersTest, AddRemoveAndRemoveAll) {
    Engine engine;
    Button& button = GameObject::Create("B").AddComponent<Button>();
    std::vector<int> calls;
    const auto first = button.AddListener([&] { calls.push_back(1); });
    button.AddListener([&] { calls.push_back(2); });
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(button.RemoveListener(first));
    // An id is good for one removal; a second try reports false and leaves the other listener in
    // place.
    EXPECT_FALSE(button.RemoveListener(first));
    button.Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    button.RemoveAllListeners();
    button.Click();
    EXPECT_EQ(calls.size(), 3u);
    button.AddListener([&] { calls.push_back(3); });
    button.SetInteractable(false);
    // A click on a button that is not interactable reports false and runs no listener, so the
    // third listener's 3 is never recorded.
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(calls.size(), 3u);
}

TEST(ButtonListenersTest, ListenersMayRemoveThemselvesAndOthersAndMayThrow) {
    Engine engine;
    CaptureLog log;
    Button& button = GameObject::Create("B").AddComponent<Button>();
    std::vector<int> calls;
    // The ids are known only after AddListener returns, so the first listener captures them by
    // reference and reads them when it runs.
    Button::ListenerId self = 0, third = 0;
    self = button.AddListener([&] {
        calls.push_back(1);
        button.RemoveListener(self);
        button.RemoveListener(third);
        button.AddListener([&] { calls.push_back(4); });  // joins from the next click
    });
    button.AddListener([&] {
        calls.push_back(2);
        throw std::runtime_error("boom");
    });
    third = button.AddListener([&] { calls.push_back(3); });
    button.Click();
    // The first listener removed the third before its turn, so 3 is missing, and the 4 added
    // during this click has to wait. The exception from the second listener ends up in the log and
    // does not leave Click.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    button.Click();
    // The second click adds 2 and then 4: the second listener throws again, and the one behind it
    // still runs.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 4}));
}

}  // namespace
}  // namespace platform::test
