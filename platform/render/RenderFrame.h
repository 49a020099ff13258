#pragma once
// One frame as the renderer hands it to a backend: camera passes, batches of instances, dynamic
// geometry (trails) and the interface draw list. Built by RenderSystem; the GL backend draws it,
// the null backend only counts it.

#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Mesh.h"
#include "platform/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Scene-wide linear fog by distance along the view. Off by default.
struct FogSettings {
    bool enabled = false;
    glm::vec4 color{0.6f, 0.7f, 0.8f, 1.0f};  ///< alpha unused
    float start = 20.0f;                       ///< metres: fog begins
    float end = 150.0f;                        ///< metres: fully fogged
};

/// The render-pipeline asset the device profile switches between. What a camera adds on top
/// (antialiasing, post-processing) is the camera's own (CameraRenderData).
struct RenderPipelineSettings {
    std::string name = "Default";
    int msaaSamples = 1;      ///< 1, 2, 4 or 8 (clamped to what the GPU offers)
    float renderScale = 1.0f; ///< 0.25..2, the 3D scene's resolution relative to the screen; the
                              ///< interface is always drawn at the screen's own
    /// Particles drawn per frame over all systems (0: no limit). Past it every system is thinned
    /// evenly, so a burst never vanishes while another one fills the budget.
    int particleBudget = 0;
    /// Multiplies outline widths (0 draws no outlines); 0..4.
    float outlineScale = 1.0f;
    /// Bloom works at the scene's resolution divided by this: 2 (finer, dearer) to 8.
    int bloomDivisor = 4;
    /// The detail meshes are drawn with, where they have coarser versions (Mesh::SetCoarser). A
    /// software rasteriser sets up every triangle on one thread, so triangles cost the same at any
    /// resolution.
    MeshDetail meshDetail = MeshDetail::High;
};

/// Per-instance values the lit shader reads (96 bytes).
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 baseColor{1.0f};
    glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
};

enum class DrawKind {
    Instanced,  ///< a mesh drawn once per instance
    Outline,    ///< a mesh's silhouette grown by outlineWidth pixels, solid outlineColor
    Dynamic,    ///< triangles in RenderFrame::dynamicVertices/Indices, unlit, no culling
};

struct DrawBatch {
    DrawKind kind = DrawKind::Instanced;
    MeshPtr mesh;
    ImagePtr baseMap;
    ImagePtr emissionMap;
    bool transparent = false;
    bool unlit = false;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    std::uint32_t firstIndex = 0;  ///< Dynamic only
    std::uint32_t indexCount = 0;  ///< Dynamic only
    glm::vec4 outlineColor{1.0f};
    float outlineWidth = 0.0f;
};

struct CameraPass {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    glm::vec4 background{0.0f};
    std::uint32_t firstBatch = 0;
    std::uint32_t batchCount = 0;
};

struct LightState {
    glm::vec3 direction{0.3f, -1.0f, 0.5f};  ///< the way the light travels, unit
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.4f};
};

struct RenderFrame {
    glm::ivec2 size{1, 1};  ///< screen pixels
    std::vector<CameraPass> passes;
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;
    std::vector<MeshVertex> dynamicVertices;
    std::vector<std::uint32_t> dynamicIndices;
    LightState light;
    FogSettings fog;
    UiDrawList ui;
    int msaaSamples = 1;
    float renderScale = 1.0f;
    /// The main camera's antialiasing and post-processing (CameraRenderData).
    AntialiasingMode antialiasing = AntialiasingMode::None;
    AntialiasingQuality antialiasingQuality = AntialiasingQuality::Low;
    bool postProcessing = false;
    int bloomDivisor = 4;

    void Clear();
    /// Full-screen passes after the scene: 4 for post-processing, 1 for fast and 3 for subpixel
    /// antialiasing.
    int FullscreenPasses() const;
    /// The draw calls a backend issues for this frame: one per batch, per full-screen pass and per
    /// interface batch.
    int DrawCalls() const;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws the frame; returns the draw calls issued.
    virtual int Render(const RenderFrame& frame) = 0;
    /// True when frames reach pixels.
    virtual bool DrawsPixels() const = 0;
    /// The last frame's pixels, rows top to bottom (empty without pixels).
    virtual Image ReadPixels() { return {}; }
    /// Readies a picture that is not drawn yet but will be (a unit's hit flash), so that its first
    /// frame on screen uploads nothing. Without pixels, nothing to do.
    virtual void PrepareTexture(const ImagePtr& /*image*/) {}
};

/// Counts and draws nothing: headless runs, tests and benchmarks of batching.
class NullRenderBackend final : public RenderBackend {
public:
    int Render(const RenderFrame& frame) override { return frame.DrawCalls(); }
    bool DrawsPixels() const override { return false; }
};

}  // namespace platform
