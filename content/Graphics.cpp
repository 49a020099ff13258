/*
 * Adds the parts of a scene that depend on the device: the quality profiles and a first renderer
 * configuration, the camera's settings per profile, the screen fit, and a panel of device figures.
 * Each function creates its own object or extends the one passed in, and none relies on another
 * having run.
 */
#include "content/Graphics.h"

#include "content/Definitions.h"
#include "content/Widgets.h"
#include "device/DeviceInfo.h"
#include "device/DiagnosticsOverlay.h"
#include "device/FpsCounter.h"
#include "device/GraphicalSettings.h"
#include "device/ScreenResolutionHandler.h"
#include "device/URPCameraSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tarnhold::content {

using platform::GameObject;

void AddGraphicalSettings() {
    DefinitionReport report;
    const RenderPipelineAssets assets = LoadRenderPipelines(report);
    // The three profiles are optionals, and one that failed its check is handed on empty.
    auto& settings = GameObject::Create("GraphicalSettings").AddComponent<GraphicalSettings>();
    settings.low = assets.low;
    settings.medium = assets.medium;
    settings.high = assets.high;
    // What the renderer runs before the device's profile is known: the least demanding one.
    auto* renderer = platform::Engine::Current().FindService<platform::RenderSystem>();
    // A renderer that already runs a configuration is left alone, so coming back to a scene does
    // not throw a chosen profile back to Low.
    if (renderer && !renderer->HasPipeline() && assets.low) renderer->SetPipeline(*assets.low);
}

void AddCameraSettings(GameObject& camera) {
    auto& settings = camera.AddComponent<URPCameraSettings>();
    settings.medium = {platform::AntialiasingMode::Fast, platform::AntialiasingQuality::Low, true};
    settings.high = {platform::AntialiasingMode::Subpixel, platform::AntialiasingQuality::High, true};
}

void AddScreenFit() { GameObject::Create("ScreenResolutionHandler").AddComponent<ScreenResolutionHandler>(); }

DiagnosticsOverlay& BuildDiagnostics() {
    using namespace widgets;
    GameObject& root = platform::Canvas::CreateScaled("Diagnostics", 1000).GetGameObject();  // over every panel of the game
    // Keeping the root keeps all below it, which is why the components sit on the root and the
    // lines under it.
    platform::DontDestroyOnLoad(root);

    auto& panel = Fill("DiagnosticsPanel", root.GetTransform());
    auto line = [&](const char* name, int row) -> platform::Text& {
        // Rows are 46 units apart and 44 high, leaving a gap of 2: rows 0 to 3 stand at 230, 276,
        // 322 and 368.
        auto& rect = Rect(name, panel.GetTransform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 230.0f + 46.0f * row}, {420.0f, 44.0f});
        platform::Text& text = Label(rect, "", 36, {1.0f, 1.0f, 0.6f, 1.0f}, platform::TextAnchor::MiddleLeft);
        // The lines lie over the whole game, so they must let touches through.
        text.SetRaycastTarget(false);
        return text;
    };
    auto& info = root.AddComponent<DeviceInfo>();
    info.cpuText = line("CpuText", 0);
    info.gpuText = line("GpuText", 1);
    info.ramText = line("RamText", 2);
    root.AddComponent<FpsCounter>().text = line("FpsText", 3);

    auto& overlay = root.AddComponent<DiagnosticsOverlay>();
    overlay.panel = panel.GetGameObject();
    // Hides the panel and not the root, so the components on the root stay active and the overlay
    // can bring the panel back.
    panel.GetGameObject().SetActive(false);
    return overlay;
}

}  // namespace tarnhold::content
