/*
 * Exercises small device-facing components: canvas fitting, hardware labels, a frame-rate counter,
 * a spinner, a position that resets itself and a diagnostics panel. Each test builds its objects
 * in a live engine, sets the platform figures they depend on, steps frames of a chosen length and
 * reads the result. Screen size and device overrides are reached through static calls and so are
 * shared between tests, which is why the fixture puts them back. Time is simulated, so frame
 * counts and lengths are chosen to land clearly on one side of a limit.
 */
#include "device/DeviceInfo.h"
#include "device/DiagnosticsOverlay.h"
#include "device/FpsCounter.h"
#include "device/Rotator_.h"
#include "device/ScreenResolutionHandler.h"
#include "device/SetPlacementPosition.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/InputService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <initializer_list>
#include <string>

namespace tarnhold {
namespace {

// The overrides are cleared on both sides of a test, so neither an earlier test nor this one can
// leak figures into the next. A test that resizes the screen relies on TearDown to return it to
// 540 x 960.
class DeviceComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::DeviceInfo::ResetOverrides(); }
    void TearDown() override {
        platform::DeviceInfo::ResetOverrides();
        platform::Screen::SetSize(540, 960);
    }

    platform::Text& Label(const char* name) {
        return platform::RectTransform::Create(name).GetGameObject().AddComponent<platform::Text>();
    }

    platform::Engine engine;
};

// One screen and the match value it must give. The allowed orientations are part of the case
// because the same shape is judged differently in portrait and landscape.
struct FitCase {
    platform::AllowedOrientations orientations;
    int width, height;
    float expected;  // 0 by width, 1 by height
};

class ScreenFitTest : public DeviceComponentsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ScreenFitTest, EveryCanvasScalerMatchesTheScreensShape) {
    const FitCase c = GetParam();
    platform::DeviceInfo::SetAllowedOrientations(c.orientations);
    platform::Screen::SetSize(c.width, c.height);
    std::vector<platform::CanvasScaler*> scalers;
    for (const char* name : {"HUD", "Hidden"}) {
        auto& canvas = platform::RectTransform::Create(name).GetGameObject();
        auto& scaler = canvas.AddComponent<platform::CanvasScaler>();
        // Starts at 0.5, which no case expects, so a scaler that was never fitted fails in both
        // directions.
        scaler.SetMatchWidthOrHeight(0.5f);
        scalers.push_back(&scaler);
    }
    // Hidden before the handler exists: inactive canvases have to be fitted too, or they would
    // appear at the wrong scale when shown later.
    scalers[1]->GetGameObject().SetActive(false);
    // No frame is stepped before the checks, so adding the component must do the fitting at once.
    auto& handler = platform::GameObject::Create("Fit").AddComponent<ScreenResolutionHandler>();
    EXPECT_EQ(ScreenResolutionHandler::Instance(), &handler);
    for (platform::CanvasScaler* scaler : scalers) EXPECT_EQ(scaler->GetMatchWidthOrHeight(), c.expected);

    // Applied again on demand, for a screen that turned.
    platform::Screen::SetSize(c.height, c.width);
    handler.setCanvasScalers();
    // Width and height have changed places, so the new aspect is the old height over the old
    // width: 690 x 1000 becomes 1000 x 690, about 1.45.
    EXPECT_EQ(scalers[0]->GetMatchWidthOrHeight(), ScreenResolutionHandler::MatchFor(static_cast<float>(c.height) / c.width));
}

constexpr platform::AllowedOrientations kPortrait{true, false, false, false};
constexpr platform::AllowedOrientations kUpsideDown{false, true, false, false};
constexpr platform::AllowedOrientations kLandscape{false, false, true, true};
constexpr platform::AllowedOrientations kEverything{true, true, true, true};
constexpr platform::AllowedOrientations kNothing{false, false, false, false};

// Portrait matches by height from 0.69 upwards, limit included; landscape does so only above 1.35,
// limit excluded. The square screen tells the two rules apart, since 1.0 gives 1 in portrait and 0
// in landscape. With no orientation allowed, even 2.0 gives 0, which neither rule would.
INSTANTIATE_TEST_SUITE_P(Aspects, ScreenFitTest,
                         ::testing::Values(FitCase{kPortrait, 690, 1000, 1.0f},   // 0.69 exactly
                                           FitCase{kPortrait, 689, 1000, 0.0f},
                                           FitCase{kPortrait, 540, 960, 0.0f},
                                           FitCase{kUpsideDown, 1000, 1000, 1.0f},
                                           FitCase{kLandscape, 1350, 1000, 0.0f},  // 1.35 exactly
                                           FitCase{kLandscape, 1351, 1000, 1.0f},
                                           FitCase{kLandscape, 1000, 1000, 0.0f},
                                           FitCase{kEverything, 1000, 1000, 1.0f},  // portrait rules
                                           FitCase{kEverything, 600, 1000, 0.0f},
                                           FitCase{kNothing, 2000, 1000, 0.0f}),
                         [](const auto& info) {
                             // The index keeps the names unique, as GoogleTest requires: 1000x1000
                             // occurs three times.
                             return std::to_string(info.index) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(DeviceComponentsTest, DeviceInfoLabelsShowTheDevicesFigures) {
    platform::DeviceInfo::SetProcessorCountOverride(6);
    platform::DeviceInfo::SetSystemMemoryOverride(3000);
    platform::DeviceInfo::SetGraphicsMemoryOverride(1500);
    auto& info = platform::GameObject::Create("Info").AddComponent<DeviceInfo>();
    info.cpuText = Label("Cpu");
    info.gpuText = Label("Gpu");
    info.ramText = Label("Ram");
    engine.StepFrames(1);
    EXPECT_EQ(info.cpuText->GetText(), "CPU: 6");
    EXPECT_EQ(info.gpuText->GetText(), "GPU: 1500");
    EXPECT_EQ(info.ramText->GetText(), "Ram: 3000");
}

TEST_F(DeviceComponentsTest, FpsCounterCountsRealTimeWhateverTheTimeScale) {
    auto& counter = platform::GameObject::Create("Fps").AddComponent<FpsCounter>();
    counter.text = Label("FpsText");
    platform::Time::SetTimeScale(0.5f);
    // 100 frames of 1/60 s are 1.67 real seconds but only 0.83 of game time, so the wait of one
    // game second is not over. The 30 frames further down bring it to 1.08. The frames are divided
    // by real time, which gives 60 and not 120.
    engine.StepFrames(100, 1.0f / 60.0f);
    EXPECT_EQ(platform::DeviceInfo::TargetFrameRate(), 300);
    EXPECT_FALSE(counter.LastFps()) << "one second of game time takes two real seconds at half speed";
    engine.StepFrames(30, 1.0f / 60.0f);
    ASSERT_TRUE(counter.LastFps());
    EXPECT_EQ(*counter.LastFps(), 60);
    EXPECT_EQ(counter.text->GetText(), "FPS: 60");

    platform::Time::SetTimeScale(3.0f);
    // At triple speed each frame is 0.1 s of game time, so samples end more often, yet the rate
    // shown stays at the real 30.
    engine.StepFrames(90, 1.0f / 30.0f);
    EXPECT_EQ(*counter.LastFps(), 30);
    EXPECT_EQ(counter.Shown(), "FPS: 30");
}

// Five frames in 2 s are 2.5 and must give 2; seven are 3.5 and must give 4. Both cases are
// needed: rounding halves up would turn the first into 3, rounding them down the second into 3.
// All the lengths are exact in binary, so the halves are exact too.
TEST(FpsCounterTest, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        int shortFrames;     // frames of 3/16 s or 1/8 s before the long one
        float shortSeconds;
        int expected;
    };
    // Each sample: the short frames and one 1.25 s frame (game time is capped at 1/3 s per frame,
    // so only that frame ends the one-second wait) make exactly 2 real seconds.
    for (const Case c : {Case{4, 0.1875f, 2}, Case{6, 0.125f, 4}}) {
        // Each case has its own engine, so its counter begins without an earlier sample. That is
        // why this test does not use the fixture, which already holds an engine.
        platform::Engine run;
        auto& counter = platform::GameObject::Create("Fps").AddComponent<FpsCounter>();
        run.Step(0.125f);  // starts sampling
        for (int i = 0; i < c.shortFrames; ++i) run.Step(c.shortSeconds);
        EXPECT_FALSE(counter.LastFps());
        run.Step(1.25f);
        ASSERT_TRUE(counter.LastFps());
        EXPECT_EQ(*counter.LastFps(), c.expected) << (c.shortFrames + 1) << " frames in 2 s";
    }
}

TEST_F(DeviceComponentsTest, RotatorTurnsPerFrameAndHidesItsParent) {
    auto& panel = platform::GameObject::Create("LoadingIndicator");
    auto& spinner = platform::GameObject::Create("Spinner", panel.GetTransform());
    auto& rotator = spinner.AddComponent<Rotator_>();
    rotator.speed = 10.0f;
    rotator.TimeToHide = 1.0f;
    // Three frames at speed 10 make 30 degrees; a speed per second would give only 3 in these 0.3
    // s.
    engine.StepFrames(3, 0.1f);
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(spinner.GetTransform().GetLocalRotation()));
    EXPECT_NEAR(euler.z, 30.0f, 1e-3f) << "degrees per frame, not per second";
    EXPECT_TRUE(panel.IsActiveSelf());
    // Eleven frames in all, 1.1 s: one more than the second needs, so rounding in the sum of 0.1
    // steps cannot matter.
    engine.StepFrames(8, 0.1f);
    EXPECT_FALSE(panel.IsActiveSelf()) << "hidden after a second of game time";

    // Shown again: the wait starts over.
    panel.SetActive(true);
    engine.StepFrames(5, 0.1f);
    EXPECT_TRUE(panel.IsActiveSelf());
    engine.StepFrames(6, 0.1f);
    EXPECT_FALSE(panel.IsActiveSelf());
}

TEST_F(DeviceComponentsTest, PlacementReturnsToItsStartWhenDisabled) {
    auto& object = platform::GameObject::Create("Marker");
    object.GetTransform().SetPosition({1, 2, 3});
    auto& placement = object.AddComponent<SetPlacementPosition>();
    engine.StepFrames(1);
    EXPECT_EQ(placement.defaultPosition, glm::vec3(1, 2, 3));
    object.GetTransform().SetPosition({7, 0, 7});
    // The move back happens inside SetActive; no frame runs before the position is read.
    object.SetActive(false);
    EXPECT_EQ(object.GetTransform().GetPosition(), glm::vec3(1, 2, 3));

    // Disabled before its first frame: nowhere remembered to go back to.
    auto& early = platform::GameObject::Create("Early");
    early.GetTransform().SetPosition({4, 5, 6});
    early.AddComponent<SetPlacementPosition>();
    early.SetActive(false);
    EXPECT_EQ(early.GetTransform().GetPosition(), glm::vec3(4, 5, 6));
}

TEST_F(DeviceComponentsTest, DiagnosticsToggleWithTheirKey) {
    auto& input = engine.AddService<platform::InputService>();
    auto& root = platform::GameObject::Create("Diagnostics");
    auto& panel = platform::GameObject::Create("Panel", root.GetTransform());
    panel.SetActive(false);
    auto& overlay = root.AddComponent<DiagnosticsOverlay>();
    overlay.panel = panel;
    EXPECT_EQ(DiagnosticsOverlay::Find(), &overlay);
    engine.StepFrames(1);
    EXPECT_FALSE(overlay.IsShown());
    // Press and release are queued together and then two frames run. The key must count once: a
    // second toggle in the extra frame would undo the first and fail the check.
    for (bool expected : {true, false}) {
        input.QueueKey(platform::Key::F3, true);
        input.QueueKey(platform::Key::F3, false);
        engine.StepFrames(2);
        EXPECT_EQ(overlay.IsShown(), expected);
    }
    // Acts on the panel directly, without a key or a frame.
    overlay.SetShown(true);
    EXPECT_TRUE(panel.IsActiveSelf());
}

}  // namespace
}  // namespace tarnhold
