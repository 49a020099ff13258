/*
 * Checks how a quality profile is chosen and how it reaches the renderer and the camera. On its
 * first frame GraphicalSettings picks a profile from a stored choice or from the device's memory
 * and hands the matching configuration to the renderer. URPCameraSettings follows that profile
 * frame by frame and writes to its camera when the profile differs from the one it last applied.
 * Tests call Run first, since it creates the engine, the store and the renderer that everything
 * else uses, then add components, then step frames.
 */
#include "device/GraphicalSettings.h"
#include "device/URPCameraSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace tarnhold {
namespace {

using platform::AntialiasingMode;
using platform::AntialiasingQuality;

// The name is the one field set, and it is how the tests tell which configuration the renderer is
// running.
platform::RenderPipelineSettings Named(const char* name) {
    platform::RenderPipelineSettings settings;
    settings.name = name;
    return settings;
}

// A run of the game in miniature: settings store, a renderer that counts only, and (unless told
// otherwise) the renderer running a configuration, as the game's start-up scene sets one.
class GraphicalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::DeviceInfo::ResetOverrides(); }
    void TearDown() override {
        // The engine goes first, so its objects are gone before the overrides they read are
        // cleared.
        engine.reset();
        platform::DeviceInfo::ResetOverrides();
    }

    // Starts a fresh run on a device with the given memory. It may be called again within a test,
    // which ends the run before it. It does not clear other overrides, so a processor count set
    // beforehand stays in force.
    void Run(int systemMemory, int graphicsMemory, bool withPipeline = true) {
        platform::DeviceInfo::SetSystemMemoryOverride(systemMemory);
        platform::DeviceInfo::SetGraphicsMemoryOverride(graphicsMemory);
        // Needed because the assignment below would otherwise construct the new engine while the
        // old one was still alive.
        engine.reset();  // one engine at a time: the last run ends first
        engine = std::make_unique<platform::Engine>();
        engine->AddService<platform::SettingsStore>();
        renderer = &engine->AddService<platform::RenderSystem>();
        if (withPipeline) renderer->SetPipeline(Named("Default"));
    }

    // The three names have to equal what ProfileName returns, since tests compare it with the
    // renderer's pipeline name. The choice falls on the first frame, so a caller can still change
    // the returned component before stepping.
    GraphicalSettings& AddSettings(const char* name = "GraphicalSettings") {
        auto& settings = platform::GameObject::Create(name).AddComponent<GraphicalSettings>();
        settings.low = Named("Low");
        settings.medium = Named("Medium");
        settings.high = Named("High");
        return settings;
    }

    std::unique_ptr<platform::Engine> engine;
    // Owned by the engine and replaced by each Run; a copy taken before a second Run would dangle.
    platform::RenderSystem* renderer = nullptr;
};

// Both figures must reach a profile's threshold: 5630 and 2048 for High, 3200 and 1024 for Medium.
// The weaker one decides, so 16000 with 1023 is still Low.
struct MemoryCase {
    int systemMemory;
    int graphicsMemory;
    ProfileType expected;
};

class ProfileChoiceTest : public GraphicalSettingsTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(ProfileChoiceTest, MemoryPicksTheProfileAndItsConfiguration) {
    const MemoryCase c = GetParam();
    Run(c.systemMemory, c.graphicsMemory);
    AddSettings();
    EXPECT_EQ(GraphicalSettings::CurrentProfile(), ProfileType::Low) << "nothing is chosen before the first frame";
    engine->StepFrames(1);
    EXPECT_EQ(GraphicalSettings::CurrentProfile(), c.expected);
    ASSERT_TRUE(renderer->Pipeline());
    // For the Low cases this is the check that counts: CurrentProfile is Low before anything is
    // chosen, but the pipeline changes from "Default" to "Low" only when the choice is applied.
    EXPECT_EQ(renderer->Pipeline()->name, ProfileName(c.expected));
    EXPECT_EQ(platform::DeviceInfo::TargetFrameRate(), 300);
}

// Both thresholds of each profile are inclusive; the processor count plays no part.
INSTANTIATE_TEST_SUITE_P(Thresholds, ProfileChoiceTest,
                         ::testing::Values(MemoryCase{5630, 2048, ProfileType::High},
                                           MemoryCase{5629, 2048, ProfileType::Medium},
                                           MemoryCase{5630, 2047, ProfileType::Medium},
                                           MemoryCase{3200, 1024, ProfileType::Medium},
                                           MemoryCase{16000, 1023, ProfileType::Low},
                                           MemoryCase{3199, 8192, ProfileType::Low},
                                           MemoryCase{1, 1, ProfileType::Low}),
                         [](const auto& info) {
                             return "Ram" + std::to_string(info.param.systemMemory) + "Gpu" +
                                    std::to_string(info.param.graphicsMemory);
                         });

TEST_F(GraphicalSettingsTest, ProcessorCountIsNotConsulted) {
    // One processor beside plenty of memory: if the count mattered, this device would not reach
    // High.
    platform::DeviceInfo::SetProcessorCountOverride(1);
    Run(8000, 4096);
    AddSettings();
    engine->StepFrames(1);
    EXPECT_EQ(GraphicalSettings::CurrentProfile(), ProfileType::High);
}

TEST_F(GraphicalSettingsTest, WithoutARenderConfigurationNothingIsChosen) {
    // A previous run on a big device chose High; this run has no configuration at all.
    Run(8000, 4096);
    AddSettings();
    engine->StepFrames(1);
    // Makes sure there is a High to forget; without it the Low expected after the second run would
    // prove little.
    ASSERT_EQ(GraphicalSettings::CurrentProfile(), ProfileType::High);

    Run(8000, 4096, /*withPipeline=*/false);
    AddSettings();
    engine->StepFrames(3);
    EXPECT_EQ(GraphicalSettings::CurrentProfile(), ProfileType::Low);
    EXPECT_FALSE(renderer->HasPipeline()) << "the pipeline is left alone";
    EXPECT_EQ(platform::DeviceInfo::TargetFrameRate(), 300) << "the frame rate is set all the same";
}

TEST_F(GraphicalSettingsTest, OneInstanceSurvivesScenesAndLaterCopiesBowOut) {
    // 4000 is under the 5630 High asks for, so this device is Medium. That differs from the
    // initial Low and shows below that the choice itself outlives the scene change.
    Run(4000, 2048);
    engine->Scenes().Register("First", [this](platform::Scene&) { AddSettings("First settings"); });
    engine->Scenes().Register("Second", [this](platform::Scene&) { AddSettings("Second settings"); });
    ASSERT_TRUE(engine->Scenes().LoadScene("First"));
    engine->StepFrames(1);
    GraphicalSettings* first = GraphicalSettings::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().GetName(), "First settings");
    EXPECT_EQ(GraphicalSettings::CurrentProfile(), ProfileType::Medium);

    ASSERT_TRUE(engine->Scenes().LoadScene("Second"));
    // Gives the second scene's copy time to find the first instance and destroy its own object
    // before the count.
    engine->StepFrames(2);
    EXPECT_EQ(GraphicalSettings::Instance(), first) << "kept across the load";
    EXPECT_EQ(engine->FindObjectsOfType<GraphicalSettings>().size(), 1u) << "the second copy destroyed its object";
    EXPECT_EQ(GraphicalSettings::CurrentProfile(), ProfileType::Medium);
}

TEST_F(GraphicalSettingsTest, UnsetConfigurationKeepsTheRenderersOwn) {
    Run(8000, 4096);
    // Emptied after AddSettings filled it and before the first frame reads it. The profile still
    // becomes High; only the handover to the renderer is skipped, with an error in the log.
    AddSettings().high.reset();
    platform::CaptureLog log;
    engine->StepFrames(1);
    EXPECT_EQ(GraphicalSettings::CurrentProfile(), ProfileType::High);
    EXPECT_EQ(renderer->Pipeline()->name, "Default");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no render configuration set for High"));
}

// A stored word, the profile it leads to and whether it is reported. Case does not matter, "auto"
// leaves the choice to the memory without a warning, and an unknown word does the same with one.
struct StoredCase {
    const char* stored;
    ProfileType expected;  // on a device that is Medium by its memory
    bool warns;
};

class StoredQualityTest : public GraphicalSettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredQualityTest, APlayersChoiceWinsOverTheMemory) {
    const StoredCase c = GetParam();
    Run(4000, 2048);
    // Written after Run, which creates the settings store, and before the frame on which the
    // choice is made.
    platform::StoredSettings::SetString(GraphicalSettings::kQualityKey, c.stored);
    AddSettings();
    platform::CaptureLog log;
    engine->StepFrames(1);
    EXPECT_EQ(GraphicalSettings::CurrentProfile(), c.expected);
    EXPECT_EQ(renderer->Pipeline()->name, ProfileName(c.expected));
    EXPECT_EQ(log.Contains(platform::LogLevel::Warning, "stored quality"), c.warns);
}

INSTANTIATE_TEST_SUITE_P(Choices, StoredQualityTest,
                         ::testing::Values(StoredCase{"low", ProfileType::Low, false},
                                           StoredCase{"HIGH", ProfileType::High, false},
                                           StoredCase{"auto", ProfileType::Medium, false},
                                           StoredCase{"ultra", ProfileType::Medium, true}),
                         [](const auto& info) { return std::string(info.param.stored); });

class CameraSettingsTest : public GraphicalSettingsTest {
protected:
    // Puts the camera and the component that fits it on one object, and hands back both: the
    // camera as the result, the component through the pointer.
    platform::Camera& AddCamera(URPCameraSettings** settings) {
        auto& object = platform::GameObject::Create("Main Camera");
        auto& camera = object.AddComponent<platform::Camera>();
        *settings = &object.AddComponent<URPCameraSettings>();
        return camera;
    }
};

// The component starts out at Low, so on a Low device there is no change to react to and the
// scene's own camera values stay.
TEST_F(CameraSettingsTest, ACameraAlreadyAtTheProfileIsNeverWritten) {
    Run(2000, 512);  // Low
    AddSettings();
    URPCameraSettings* settings = nullptr;
    platform::Camera& camera = AddCamera(&settings);
    // The scene's own choice for this camera, unlike the low record.
    camera.renderData = {AntialiasingMode::Subpixel, AntialiasingQuality::High, true};
    engine->StepFrames(5);
    EXPECT_EQ(settings->currentProfile, ProfileType::Low);
    EXPECT_EQ(camera.renderData.antialiasing, AntialiasingMode::Subpixel);
    EXPECT_EQ(camera.renderData.antialiasingQuality, AntialiasingQuality::High);
    EXPECT_TRUE(camera.renderData.postProcessing);
}

TEST_F(CameraSettingsTest, AChosenProfileIsWrittenOnce) {
    Run(8000, 4096);  // High
    AddSettings();
    URPCameraSettings* settings = nullptr;
    platform::Camera& camera = AddCamera(&settings);
    // Two frames leave room for the profile to be chosen in one and picked up by the camera's
    // component in the next, whichever of them updates first.
    engine->StepFrames(2);
    EXPECT_EQ(settings->currentProfile, ProfileType::High);
    EXPECT_EQ(camera.renderData.antialiasing, AntialiasingMode::Fast);
    EXPECT_EQ(camera.renderData.antialiasingQuality, AntialiasingQuality::Medium);
    EXPECT_TRUE(camera.renderData.postProcessing);
    // Later changes to the camera stand: the profile has not changed since.
    camera.renderData.postProcessing = false;
    // Three more frames with the profile still at High: a component that wrote on every frame
    // would switch post-processing on again.
    engine->StepFrames(3);
    EXPECT_FALSE(camera.renderData.postProcessing);
}

TEST_F(CameraSettingsTest, ACameraThatArrivesLateIsFoundAndThenFitted) {
    Run(4000, 2048);  // Medium
    AddSettings();
    auto& object = platform::GameObject::Create("Late Camera");
    auto& settings = object.AddComponent<URPCameraSettings>();
    // The profile is already Medium here, but the component may not record it before it has a
    // camera. If it did, it would see no difference once the camera came, and the camera would
    // never be fitted.
    engine->StepFrames(3);
    EXPECT_EQ(settings.currentProfile, ProfileType::Low) << "nothing to apply to yet";
    auto& camera = object.AddComponent<platform::Camera>();
    engine->StepFrames(2);
    EXPECT_EQ(settings.currentProfile, ProfileType::Medium);
    EXPECT_TRUE(camera.renderData.postProcessing);
    EXPECT_EQ(camera.renderData.antialiasing, AntialiasingMode::None);
}

// No GraphicalSettings is added, so the profile stays Low and nothing but the direct call below
// could alter the camera.
TEST_F(CameraSettingsTest, AProfileOutsideTheEnumerationAppliesNothing) {
    Run(2000, 512);
    URPCameraSettings* settings = nullptr;
    platform::Camera& camera = AddCamera(&settings);
    engine->StepFrames(1);
    // Values set by hand after the first frame, so that a partial write by the failing call would
    // show.
    camera.renderData = {AntialiasingMode::Fast, AntialiasingQuality::High, false};
    try {
        settings->ApplySettings(static_cast<ProfileType>(7));
        FAIL() << "no error for profile 7";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("profile"), std::string::npos);
    }
    // The error has to come before any change: neither the recorded profile nor the camera may be
    // touched.
    EXPECT_EQ(settings->currentProfile, ProfileType::Low);
    EXPECT_EQ(camera.renderData.antialiasing, AntialiasingMode::Fast);
    EXPECT_EQ(camera.renderData.antialiasingQuality, AntialiasingQuality::High);
}

}  // namespace
}  // namespace tarnhold
