// The quality profile and the diagnostics as a player meets them: through the program's options,
// the stored choice and what the game shows.
#include "GameFixture.h"

#include "content/Templates.h"
#include "device/DiagnosticsOverlay.h"
#include "device/GraphicalSettings.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"

namespace tarnhold::e2e {
namespace {

class GraphicsJourney : public GameFixture {
protected:
    void SetUp() override {
        // A phone with plenty of memory: the automatic choice is High.
        platform::DeviceInfo::SetSystemMemoryOverride(8000);
        platform::DeviceInfo::SetGraphicsMemoryOverride(4096);
    }
    void TearDown() override {
        GameFixture::TearDown();
        platform::DeviceInfo::ResetOverrides();
    }
    /// The program started again on the same save, with other options.
    void Relaunch(std::function<void(app::SessionConfig&)> options) {
        driver.reset();
        session.reset();
        configure = std::move(options);
        session = std::make_unique<app::GameSession>(Config(platform::DisplayMode::Headless, 3));
        std::string error;
        ASSERT_TRUE(session->Start(&error)) << error;
        driver = std::make_unique<app::GameDriver>(*session);
        ASSERT_TRUE(session->StepUntilInteractive());
    }
    std::string Label(std::string_view name) const {
        const platform::GameObject* object = app::FindNamedObject(session->Engine(), name);
        const platform::Text* text = object ? object->GetComponent<platform::Text>() : nullptr;
        return text ? text->GetText() : "(no label " + std::string(name) + ")";
    }
};

TEST_F(GraphicsJourney, TheDevicesMemoryChoosesAndTheMainCameraFollows) {
    StartFreshGame();
    const Json graphics = Dump()["graphics"];
    EXPECT_EQ(graphics["profile"], "High");
    EXPECT_EQ(graphics["antialiasing"]["mode"], "SMAA");
    EXPECT_EQ(graphics["antialiasing"]["quality"], "High");
    EXPECT_EQ(graphics["postProcessing"], true);
    ASSERT_TRUE(session->Renderer().Pipeline());
    EXPECT_EQ(session->Renderer().Pipeline()->name, "High");
    EXPECT_EQ(session->Engine().FindObjectsOfType<GraphicalSettings>().size(), 1u)
        << "the gameplay scene's copy gave way to the start-up scene's";
}

TEST_F(GraphicsJourney, TheQualityOptionIsKeptForLaterRunsUntilAutoGivesItBack) {
    configure = [](app::SessionConfig& config) { config.quality = "low"; };
    StartFreshGame();
    EXPECT_EQ(Dump()["graphics"]["profile"], "Low");
    EXPECT_EQ(Dump()["graphics"]["postProcessing"], false);
    EXPECT_EQ(session->Renderer().Pipeline()->name, "Low");

    // A later run on the same save without the option: the stored choice stands.
    Relaunch(nullptr);
    EXPECT_EQ(Dump()["graphics"]["profile"], "Low");

    Relaunch([](app::SessionConfig& config) { config.quality = "auto"; });
    EXPECT_EQ(Dump()["graphics"]["profile"], "High");
}

// What a unit costs the rasteriser at each profile, from the renderer's own count: the profile's
// configuration is swapped in at run time, and the next frame already draws with it.
TEST_F(GraphicsJourney, ProfilesDrawUnitsWithTheirMeshDetailFromTheNextFrame) {
    StartFreshGame();
    const GraphicalSettings* settings = GraphicalSettings::Instance();
    ASSERT_TRUE(settings && settings->low && settings->medium && settings->high);
    platform::RenderSystem& renderer = session->Renderer();
    auto triangles = [&](const platform::RenderPipelineSettings& pipeline) {
        renderer.SetPipeline(pipeline);
        renderer.Render();
        return renderer.TrianglesLastFrame();
    };
    const std::size_t fieldHigh = triangles(*settings->high);
    const std::size_t fieldMedium = triangles(*settings->medium);
    const std::size_t fieldLow = triangles(*settings->low);
    for (const char* unit : {content::kSoldierTemplate, content::kArcherTemplate, content::kDinoTemplate})
        ASSERT_TRUE(platform::Instantiate(unit, {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0))) << unit;
    const std::size_t high = triangles(*settings->high) - fieldHigh;
    const std::size_t medium = triangles(*settings->medium) - fieldMedium;
    const std::size_t low = triangles(*settings->low) - fieldLow;
    EXPECT_GT(low, 0u);
    EXPECT_LT(medium, high);
    // Half of the units' triangles or fewer: what makes a Low frame cheap on a rasteriser that
    // sets up every triangle on one thread.
    EXPECT_LE(low * 2, high);
    EXPECT_EQ(triangles(*settings->high) - fieldHigh, high) << "back at High, the full meshes again";
}

TEST_F(GraphicsJourney, DiagnosticsShowTheDeviceAndTheFrameRate) {
    configure = [](app::SessionConfig& config) { config.diagnostics = true; };
    StartFreshGame();
    const DiagnosticsOverlay* overlay = DiagnosticsOverlay::Find();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_EQ(Label("GpuText"), "GPU: 4096");
    EXPECT_EQ(Label("RamText"), "Ram: 8000");
    EXPECT_EQ(Label("CpuText"), "CPU: " + std::to_string(platform::DeviceInfo::ProcessorCount()));
    session->StepSeconds(2.0f);
    // Scripted frames are exactly 1/60 s of real time.
    EXPECT_EQ(Label("FpsText"), "FPS: 60");
    EXPECT_EQ(Dump()["graphics"]["fps"], 60);
}

TEST_F(GraphicsJourney, WithoutTheOptionDiagnosticsStayHidden) {
    StartFreshGame();
    const DiagnosticsOverlay* overlay = DiagnosticsOverlay::Find();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->IsShown());
}

}  // namespace
}  // namespace tarnhold::e2e
