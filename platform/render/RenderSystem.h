#pragma once
// The rendering service. After every frame's late updates it gathers what the enabled cameras see
// — mesh renderers batched by (mesh, material, textures) into instanced draws, outlines, trails,
// particle systems — then the interface overlays, and hands the frame to its backend. With the
// null backend (headless) the frame is still built and counted, so batching can be measured
// without a GPU.
//
//   engine.AddService<platform::RenderSystem>(window);   // GL when the window has a context
//   engine.AddService<platform::RenderSystem>();          // headless: counts only

#include "platform/core/Engine.h"
#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/UiDrawList.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class Window;
class GameObject;
class MeshRenderer;
class Renderer;

class RenderSystem : public EngineService {
public:
    /// Headless: the null backend.
    RenderSystem();
    /// GL when the window has a GL context (Offscreen, Windowed), else the null backend. The window
    /// must outlive the service and its context be current on this thread.
    explicit RenderSystem(Window& window);
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    /// Whether the engine loop draws every frame. Off, frames are drawn only when asked for with
    /// Render() (an offscreen run that reads pixels now and then need not draw the frames between).
    void SetRenderEachFrame(bool each) { m_renderEachFrame = each; }

    void OnLateUpdate() override {
        if (m_renderEachFrame) Render();
    }
    /// Builds and draws one frame now (also outside the engine loop, e.g. for a screenshot).
    void Render();

    /// Scene-wide fog; the level loader sets its colour.
    FogSettings& Fog() { return m_fog; }
    const FogSettings& Fog() const { return m_fog; }

    /// The active render-pipeline asset; none by default (then `HasPipeline()` is false and the
    /// renderer uses single-sampled full resolution).
    void SetPipeline(std::optional<RenderPipelineSettings> pipeline) { m_pipeline = std::move(pipeline); }
    bool HasPipeline() const { return m_pipeline.has_value(); }
    const RenderPipelineSettings* Pipeline() const { return m_pipeline ? &*m_pipeline : nullptr; }

    /// Called each rendered frame after the 3D scene; what they add is drawn alpha-blended in screen
    /// pixels (top-left origin) in the order providers were added. Returns an id for removal; a
    /// provider may remove itself while being called.
    int AddOverlayProvider(std::function<void(UiDrawList&)> provider);
    void RemoveOverlayProvider(int id);

    /// Draw calls of the last rendered frame (what the null backend would have issued).
    int DrawCallsLastFrame() const { return m_drawCalls; }
    /// Seconds of this thread's processor time the last frame took to gather, cull, batch and sort
    /// the scene, before the backend got it (what the frame costs the game's thread apart from
    /// drawing). The overlay providers' time is counted apart, in OverlaySecondsLastFrame.
    double BuildSecondsLastFrame() const { return m_buildSeconds; }
    /// Seconds of this thread's processor time the overlay providers took in the last frame.
    double OverlaySecondsLastFrame() const { return m_overlaySeconds; }

    /// Mesh instances drawn in the last frame, after culling.
    std::size_t InstancesLastFrame() const { return m_instances; }
    /// Triangles handed to the backend in the last frame: meshes at the detail they were drawn
    /// with, outlines, particles and trails.
    std::size_t TrianglesLastFrame() const { return m_triangles; }
    std::uint64_t FramesRendered() const { return m_frames; }
    /// True when frames reach pixels (a GL backend is attached).
    bool DrawsPixels() const { return m_backend->DrawsPixels(); }
    /// The last frame's pixels, rows top to bottom; empty without a GL backend.
    Image ReadPixels() const { return m_backend->ReadPixels(); }
    /// Readies a look the renderer will show later, with `map` as its base and emission map (a
    /// unit's hit flash): the picture is uploaded and the draw group made now, so that the look's
    /// first frame on screen builds neither.
    void PrepareLook(const Renderer& renderer, const ImagePtr& map);
    const RenderFrame& LastFrame() const { return m_frame; }

private:
    struct GroupKey {
        const void* mesh;
        const void* material;
        const void* baseMap;
        const void* emissionMap;
        friend bool operator==(const GroupKey&, const GroupKey&) = default;
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& k) const noexcept;
    };
    // Groups outlive frames, so a steady frame finds its batches without building anything; the
    // batch's shared pointers are taken on a group's first use in a pass and handed to the frame.
    struct Group {
        GroupKey key{};
        DrawBatch batch;
        std::uint64_t pass = 0;  ///< the pass that last used it
        std::uint32_t count = 0;
        std::uint32_t cursor = 0;
        bool transparent = false;
    };
    struct Visible {
        InstanceData instance;
        std::uint32_t group;
    };
    struct Provider {
        int id;
        // Shared, so that the walk holds a provider that removes itself while it runs without
        // copying the callable (which would allocate every frame).
        std::shared_ptr<const std::function<void(UiDrawList&)>> fn;
    };

    void BuildPass(const Camera& camera, CameraClearFlags clear);
    void AddMeshRenderers(const Camera& camera, const glm::mat4& viewProjection);
    std::uint32_t GroupFor(MeshRenderer& renderer, const MeshPtr& mesh, const GroupKey& key);
    void FlushGroups(bool transparent);
    void AddOutlines(const Camera& camera);
    void AddOutlinedRenderers(const Camera& camera, const GameObject& object, const glm::vec4& colour, float width);
    void AddTrails(const Camera& camera);
    void AddParticles(const Camera& camera);
    void SortTransparent(std::size_t first, const glm::mat4& view);
    void RunOverlayProviders();
    /// The interface list's room for a busy frame, made once.
    void ReserveFrame();

    std::unique_ptr<RenderBackend> m_backend;
    FogSettings m_fog;
    std::optional<RenderPipelineSettings> m_pipeline;
    RenderFrame m_frame;
    std::unordered_map<GroupKey, std::uint32_t, GroupKeyHash> m_groupIndex;
    std::vector<Group> m_groups;
    std::vector<std::uint32_t> m_passGroups;  ///< used in this pass, in the order first met
    std::vector<Visible> m_visible;
    std::vector<const Camera*> m_bases;
    std::vector<std::pair<float, std::uint32_t>> m_depthOrder;
    std::vector<DrawBatch> m_sortScratch;
    std::uint64_t m_pass = 0;
    std::vector<Provider> m_providers;
    int m_nextProviderId = 1;
    bool m_providersDirty = false;
    bool m_renderEachFrame = true;
    ImagePtr m_particleDisc;
    int m_drawCalls = 0;
    std::size_t m_instances = 0;
    std::size_t m_triangles = 0;
    std::uint64_t m_frames = 0;
    double m_buildSeconds = 0.0;
    double m_overlaySeconds = 0.0;
};

}  // namespace platform
