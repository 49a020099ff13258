// The scenario's pointer steps against a small 3D scene: a crate under the middle of the screen
// and the kit's swipe-and-click controller on the camera, so a step must land where a finger would.

#include "app/automation/GameSession.h"
#include "app/automation/Scenario.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvEventManager.h"
#include "kit/input/QvPointerControllers.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnhold::app {
namespace {

using Quorvel::Events::QvSwipeAndClickControllerEvent;
using Quorvel::Events::QvSwipeAndClickControllerEvents;
using Quorvel::Events::SwipeType;

// What the controller reported and how many frames the pointer was down.
struct Gestures : platform::Component, Quorvel::Events::IQvEventListener<QvSwipeAndClickControllerEvent> {
    // Static because the scene builder creates the component and the tests keep no pointer to it.
    // The values outlive a session, so SetUp clears them.
    static inline std::vector<std::string> heard;
    static inline int heldFrames = 0;
    void OnEnable() override { Quorvel::Events::QvEventStartListening<QvSwipeAndClickControllerEvent>(this); }
    void OnDisable() override { Quorvel::Events::QvEventStopListening<QvSwipeAndClickControllerEvent>(this); }
    // Adds one for each frame in which this component sees the button down, which turns the length
    // of a gesture into a number the tests can compare.
    void Update() override { heldFrames += platform::Input::GetMouseButton(0) ? 1 : 0; }
    void OnQvEvent(QvSwipeAndClickControllerEvent e) override {
        // The event may carry no object, so the name is read only after a check.
        const std::string on = e.SelectedObject ? e.SelectedObject->GetName() : "nothing";
        if (e.Event == QvSwipeAndClickControllerEvents::Click) heard.push_back("click " + on);
        // A swipe in a direction other than left is still recorded, as "other", so a wrong
        // direction fails the comparison instead of vanishing.
        if (e.Event == QvSwipeAndClickControllerEvents::Swipe)
            heard.push_back((e.SwipeType == SwipeType::SwipeLeft ? "left " : "other ") + on);
    }
};

// The crate stays at the origin and the camera stands 10 units back on the z axis, which puts the
// crate at pixel 270, 480. The recorder sits beside the controller on the camera.
void BuildCrateScene(platform::Scene&) {
    auto& crate = platform::GameObject::Create("Crate");
    crate.AddComponent<platform::BoxCollider>();
    crate.SetTag("Swipeable");
    auto& camera = platform::GameObject::Create("Camera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<platform::Camera>();
    camera.AddComponent<Quorvel::Controllers::QvSwipeAndClickController>();
    camera.AddComponent<Gestures>();
}

class PointerStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gestures::heard.clear();
        Gestures::heldFrames = 0;
        SessionConfig config;
        config.localAdvertisements = false;
        config.content = {[](platform::Engine& engine) { engine.Scenes().Register("Crate", BuildCrateScene); }, "Crate"};
        // The session is built here and not with the fixture, because it takes its finished
        // configuration when it is constructed.
        session.emplace(std::move(config));
        std::string error;
        ASSERT_TRUE(session->Start(&error)) << error;
    }
    ScenarioResult Play(const char* text) {
        ScenarioParse parsed = ParseScenario(text);
        // A parse error is reported but does not end the test at this point; the step counts
        // checked by the caller still follow.
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        return RunScenario(*session, parsed.steps);
    }
    std::optional<GameSession> session;
};

TEST_F(PointerStepsTest, TapSwipeAndHoldLandInScreenPixels) {
    ScenarioResult tap = Play(R"({"steps": [{"tap": {"x": 270, "y": 480}}, {"tap": {"x": 20, "y": 20}}]})");
    EXPECT_EQ(tap.failedSteps, 0) << tap.report.dump();
    // Comparing the whole list also proves that the second tap, at 20, 20, added no entry.
    EXPECT_EQ(Gestures::heard, std::vector<std::string>{"click Crate"});  // the sky has nothing to click

    Gestures::heard.clear();
    Gestures::heldFrames = 0;
    // Moves 170 pixels left at constant height. The finger ends away from the crate, yet the event
    // must name the crate it started on.
    ScenarioResult swipe = Play(R"({"steps": [{"swipe": {"from": [270, 480], "to": [100, 480], "seconds": 0.1}}]})");
    EXPECT_EQ(swipe.failedSteps, 0) << swipe.report.dump();
    EXPECT_EQ(Gestures::heard, std::vector<std::string>{"left Crate"});
    const int swipeFrames = Gestures::heldFrames;

    Gestures::heard.clear();
    Gestures::heldFrames = 0;
    ScenarioResult hold = Play(R"({"steps": [{"hold": {"from": [270, 480], "to": [100, 480], "seconds": 0.1}}]})");
    EXPECT_EQ(hold.failedSteps, 0) << hold.report.dump();
    EXPECT_EQ(Gestures::heard, std::vector<std::string>{"left Crate"});
    // Both gestures travel the same path in the same 0.1 seconds, so the extra frames can only
    // come from the still phases. The margin of 20 keeps a difference of a few frames from passing
    // as a hold.
    EXPECT_GT(Gestures::heldFrames, swipeFrames + 20);  // it keeps still before and after moving
}

TEST_F(PointerStepsTest, MalformedOrOffScreenGesturesFailWithTheirReason) {
    struct Case {
        const char* step;
        const char* error;
    };
    // Rows cover a missing coordinate, a missing duration, a point with three numbers, points
    // outside the screen, and durations that are negative or far too long. Each is paired with a
    // fragment of the expected reason.
    const Case cases[] = {
        {R"({"tap": {"x": 270}})", "tap wants"},
        {R"({"tap": {"x": 600, "y": 10}})", "off the screen"},
        {R"({"swipe": {"from": [0, 0], "to": [10, 10]}})", "swipe wants"},
        {R"({"swipe": {"from": [0, 0], "to": [10, -1], "seconds": 1}})", "swipe: "},
        {R"({"hold": {"from": [0, 0, 3], "to": [10, 10], "seconds": 1}})", "hold wants"},
        {R"({"hold": {"from": [0, 0], "to": [10, 10], "seconds": -1}})", "seconds must lie"},
        {R"({"hold": {"from": [0, 0], "to": [10, 10], "seconds": 1e9}})", "seconds must lie"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"steps": [)") + c.step + "]}";
        ScenarioResult result = Play(text.c_str());
        // Must stop on a mismatch: a step that succeeded carries no error text for the next line
        // to read.
        ASSERT_EQ(result.failedSteps, 1) << c.step;
        const std::string error = result.report["steps"][0]["error"].get<std::string>();
        EXPECT_NE(error.find(c.error), std::string::npos) << c.step << ": " << error;
    }
    // A refused gesture must not be played in part, so after all the rows the controller has
    // reported neither a click nor a swipe.
    EXPECT_TRUE(Gestures::heard.empty());
}

}  // namespace
}  // namespace tarnhold::app
