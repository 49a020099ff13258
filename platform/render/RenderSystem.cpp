/*
 * Turns the live scene into a RenderFrame once per call to Render and hands it to a backend. Base
 * cameras are taken by depth, each followed by its overlay stack, and each camera yields one pass:
 * visible meshes are gathered into groups, then written out as instanced batches, with outlines,
 * trails and particles added around them. Groups and each renderer's draw cache survive between
 * frames, so matrices, looks and group lookups are redone only when a stamp, pointer or key no
 * longer matches. Overlay providers fill the interface list after the scene is built and before
 * the backend draws.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Light.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <cmath>
#include <exception>

namespace platform {

namespace {

// Six world-space planes taken from a view-projection matrix, with normals pointing inwards. glm
// stores columns, so `row` has to gather one element from each of them.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        // Unit normals make the plane equation give a true distance, which Sees can compare with a
        // radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: at distance -2, radius 1.5 is
    // out and radius 3 stays. A sphere beyond a corner can pass although nothing of it shows,
    // which costs a draw but loses no object.
    bool Sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// A layer outside 0..31 is seen by no camera. The range test comes first because shifting by a
// negative or too large count is undefined. A mask of 5 shows layers 0 and 2.
bool OnLayer(const Camera& camera, const GameObject& object) {
    const int layer = object.GetLayer();
    return layer >= 0 && layer < 32 && ((camera.cullingMask >> layer) & 1u) != 0;
}

// Processor time of this thread: what building a frame costs, however busy the machine is.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// White throughout, with only alpha changing, so filtering at the rim brings in no dark colour.
ImagePtr MakeDisc() {
    constexpr int kSize = 32;
    auto image = std::make_shared<Image>(kSize, kSize, glm::u8vec4(255, 255, 255, 0));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres mapped to -1..1, which keeps the disc symmetric: column 0
            // gives -0.96875 and column 31 gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque out to two thirds of the radius, then a straight fall to 0 at the edge. At
            // distance 0.75 the result is 0.75, stored as 191.
            const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            image->Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)});
        }
    }
    return image;
}

}  // namespace

// Folds in one pointer at a time, and the shifts make the order count, so swapping base and
// emission map normally gives another hash. GroupKey's equality decides in the end.
std::size_t RenderSystem::GroupKeyHash::operator()(const GroupKey& k) const noexcept {
    auto mix = [](std::size_t h, const void* p) {
        return h ^ (std::hash<const void*>{}(p) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    };
    return mix(mix(mix(mix(0, k.mesh), k.material), k.baseMap), k.emissionMap);
}

namespace {

// A battle frame of the first level draws about 180 quads of interface in 40 batches (its text is
// most of them); nearly three times that, so that no frame of a busier screen grows the list mid-battle.
constexpr std::size_t kInterfaceQuads = 512;
constexpr std::size_t kInterfaceBatches = 128;

// Draw groups kept before the table starts afresh (see GroupFor).
constexpr std::size_t kMostGroups = 1024;

// The version of `mesh` drawn at `detail`: its coarser one where it has it.
const MeshPtr& DrawnVersion(const MeshPtr& mesh, MeshDetail detail) {
    // The reference returned can be the argument itself, so it is good only as long as the
    // caller's pointer.
    const MeshPtr& coarser = mesh->Coarser(detail);
    return coarser ? coarser : mesh;
}

}  // namespace

RenderSystem::RenderSystem() : m_backend(std::make_unique<NullRenderBackend>()) { ReserveFrame(); }

RenderSystem::RenderSystem(Window& window) {
    ReserveFrame();
    if (window.HasGlContext()) {
        try {
            m_backend = std::make_unique<GlBackend>(window);
            GlBackend::Announce(GlBackend::QueryDriver());
        } catch (const std::exception& e) {
            Log::Error("RenderSystem: the GL renderer could not start ({}); drawing nothing", e.what());
        }
    }
    // Still empty when there is no GL context or when the GL backend's constructor threw, as the
    // assignment then never happened. Render calls the backend without a test, so there has to be
    // one.
    if (!m_backend) m_backend = std::make_unique<NullRenderBackend>();
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {
    ReserveFrame();
}

void RenderSystem::ReserveFrame() { m_frame.ui.Reserve(kInterfaceQuads, kInterfaceBatches); }

RenderSystem::~RenderSystem() = default;

int RenderSystem::AddOverlayProvider(std::function<void(UiDrawList&)> provider) {
    const int id = m_nextProviderId++;
    // Providers run in the order they were added. The function sits behind a shared_ptr so that a
    // running call can hold on to it while the list changes.
    m_providers.push_back({id, std::make_shared<const std::function<void(UiDrawList&)>>(std::move(provider))});
    return id;
}

void RenderSystem::RemoveOverlayProvider(int id) {
    for (Provider& p : m_providers) {
        if (p.id == id) {
            p.fn = nullptr;  // compacted after the walk, so removal during a call is safe
            m_providersDirty = true;
        }
    }
}

void RenderSystem::RunOverlayProviders() {
    const std::size_t count = m_providers.size();  // providers added during the walk start next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Held here: the provider may add others, which can move the vector, or remove itself.
        const std::shared_ptr<const std::function<void(UiDrawList&)>> fn = m_providers[i].fn;
        // A null pointer marks a removed provider. An empty function was added as such, and
        // calling it would throw.
        if (!fn || !*fn) continue;
        // One failing provider does not stop those after it, and what it had already added to the
        // interface list stays there.
        try {
            (*fn)(m_frame.ui);
        } catch (const std::exception& e) {
            Log::Error("RenderSystem: overlay provider {} failed: {}", m_providers[i].id, e.what());
        }
    }
    // Erasing waits until the loop is over because the loop goes by index, and closing a gap
    // earlier would skip the provider that moved into it.
    if (m_providersDirty) {
        std::erase_if(m_providers, [](const Provider& p) { return !p.fn; });
        m_providersDirty = false;
    }
}

// The frame object is reused, and Clear empties only its lists, so each setting that can change
// has to be written again here, including in the branches without a light or main camera.
void RenderSystem::Render() {
    const double buildStart = ThreadCpuSeconds();
    m_frame.Clear();
    m_frame.size = Screen::Size();
    m_frame.fog = m_fog;
    if (const Light* light = Light::Main()) {
        m_frame.light.direction = glm::normalize(light->Direction());
        // A negative intensity counts as 0, so a light cannot take colour away.
        m_frame.light.color = light->color * std::max(light->intensity, 0.0f);
        m_frame.light.ambient = light->ambient;
    } else {
        m_frame.light = LightState{};
        // The default direction (0.3, -1, 0.5) is about 1.16 long, while the frame promises a unit
        // vector.
        m_frame.light.direction = glm::normalize(m_frame.light.direction);
    }
    // Without a pipeline the defaults apply. With one, values are brought into range for this
    // frame only and the asset keeps its own: a render scale of 3 is drawn at 2, a bloom divisor
    // of 1 at 2.
    m_frame.msaaSamples = m_pipeline ? std::clamp(m_pipeline->msaaSamples, 1, 8) : 1;
    m_frame.renderScale = m_pipeline ? std::clamp(m_pipeline->renderScale, 0.25f, 2.0f) : 1.0f;
    m_frame.bloomDivisor = m_pipeline ? std::clamp(m_pipeline->bloomDivisor, 2, 8) : 4;
    if (const Camera* main = Camera::Main()) {
        m_frame.antialiasing = main->renderData.antialiasing;
        m_frame.antialiasingQuality = main->renderData.antialiasingQuality;
        m_frame.postProcessing = main->renderData.postProcessing;
    } else {
        m_frame.antialiasing = AntialiasingMode::None;
        m_frame.postProcessing = false;
    }

    // Base cameras by depth, equal depths in the order they came (a few cameras: insertion sort,
    // which keeps that order and needs no buffer).
    m_bases.clear();
    for (const Camera* c : Camera::AllCameras()) {
        if (!c->IsAlive() || c->renderType != CameraRenderType::Base) continue;
        // Walks back only past strictly greater depths. Cameras A, B and C with depths 1, 0 and 1
        // end up as B, A, C, because C stops behind A.
        auto at = m_bases.end();
        while (at != m_bases.begin() && (*(at - 1))->depth > c->depth) --at;
        m_bases.insert(at, c);
    }

    m_instances = 0;
    m_triangles = 0;
    for (const Camera* base : m_bases) {
        BuildPass(*base, base->clearFlags);
        // Overlays are drawn right after their base camera, in stack order. They clear depth at
        // most, since clearing colour would wipe the picture they are laid over.
        for (const Ref<Camera>& overlayRef : base->stack) {
            const Camera* overlay = overlayRef.Get();
            if (!overlay || !overlay->IsActiveAndEnabled() || overlay->renderType != CameraRenderType::Overlay) continue;
            BuildPass(*overlay, overlay->clearFlags == CameraClearFlags::Nothing ? CameraClearFlags::Nothing
                                                                                 : CameraClearFlags::DepthOnly);
        }
    }
    const double overlayStart = ThreadCpuSeconds();
    // Scene building and overlay providers are timed apart, and the backend's own work is in
    // neither figure.
    m_buildSeconds = overlayStart - buildStart;
    RunOverlayProviders();
    m_overlaySeconds = ThreadCpuSeconds() - overlayStart;
    m_drawCalls = m_backend->Render(m_frame);
    ++m_frames;
}

// Builds one camera's range of batches. The order matters: opaque meshes, then outlines, then what
// blends. Only the batches from `firstTransparent` on are sorted, so the opaque ones and the
// outlines keep their places in front of them.
void RenderSystem::BuildPass(const Camera& camera, CameraClearFlags clear) {
    // A new pass number makes the counts and batches stored in all groups stale at once; GroupFor
    // resets a group when the pass first meets it.
    ++m_pass;
    CameraPass pass;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.clear = clear;
    pass.background = camera.backgroundColor;
    pass.firstBatch = static_cast<std::uint32_t>(m_frame.batches.size());
    const glm::mat4 viewProjection = pass.projection * pass.view;

    AddMeshRenderers(camera, viewProjection);
    FlushGroups(false);
    AddOutlines(camera);
    const std::size_t firstTransparent = m_frame.batches.size();
    FlushGroups(true);
    AddTrails(camera);
    AddParticles(camera);
    SortTransparent(firstTransparent, pass.view);

    // Counted at the end, when this camera has added its last batch. The pass refers to its
    // batches by range, so batches of two cameras must not be interleaved.
    pass.batchCount = static_cast<std::uint32_t>(m_frame.batches.size()) - pass.firstBatch;
    m_frame.passes.push_back(pass);
}

// Blending needs far things first; each batch sorts by where its first element stands, equal
// depths keeping the order they were added in.
void RenderSystem::SortTransparent(std::size_t first, const glm::mat4& view) {
    // Whole batches are ordered, not the instances inside them. A batch with nothing in it is
    // placed as if it stood at the world origin.
    const std::size_t count = m_frame.batches.size() - first;
    if (count < 2) return;
    m_depthOrder.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const DrawBatch& b = m_frame.batches[first + i];
        glm::vec3 at(0.0f);
        if (b.kind == DrawKind::Dynamic) {
            // Dynamic indices count from the start of the frame's vertex list, not the batch's, so
            // no offset is added.
            if (b.indexCount > 0) at = m_frame.dynamicVertices[m_frame.dynamicIndices[b.firstIndex]].position;
        } else if (b.instanceCount > 0) {
            at = glm::vec3(m_frame.instances[b.firstInstance].model[3]);
        }
        m_depthOrder.emplace_back((view * glm::vec4(at, 1.0f)).z, static_cast<std::uint32_t>(i));
    }
    // std::sort does not keep equal elements in order, so the index breaks ties: view depths 12, 5
    // and 12 give the order 0, 2, 1.
    std::sort(m_depthOrder.begin(), m_depthOrder.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    m_sortScratch.clear();
    // The batches go through a scratch list because writing them straight back would overwrite
    // ones not yet read. Moving them leaves the shared pointers' counts alone, and clearing the
    // scratch afterwards keeps its memory for the next pass.
    for (const auto& [depth, index] : m_depthOrder) m_sortScratch.push_back(std::move(m_frame.batches[first + index]));
    std::move(m_sortScratch.begin(), m_sortScratch.end(), m_frame.batches.begin() + static_cast<std::ptrdiff_t>(first));
    m_sortScratch.clear();
}

// Fills `m_visible` with one entry per mesh this camera sees and counts them per group;
// FlushGroups turns both into batches. Each renderer's cache has two halves, pose and look, which
// are refreshed independently.
void RenderSystem::AddMeshRenderers(const Camera& camera, const glm::mat4& viewProjection) {
    // Must be emptied before the first GroupFor call, which may restart the group table only while
    // no group of this pass is in use.
    m_passGroups.clear();
    m_visible.clear();
    const Frustum frustum(viewProjection);
    const MeshDetail detail = m_pipeline ? m_pipeline->meshDetail : MeshDetail::High;
    const std::vector<MeshRenderer*>& renderers = RenderRegistry::MeshRenderers();
    const std::size_t count = renderers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A battle's renderers, their objects and their parents' transforms lie all over the heap,
        // and the walk up to each one's root is a chain of loads that each wait for the last.
        // Fetching the next renderers' chains a few steps ahead lets those waits overlap. (Written
        // out in the loop: moved into a helper, the prefetches were dropped by the compiler.)
        if (i + 16 < count) {
            const auto* bytes = reinterpret_cast<const char*>(renderers[i + 16]);
            for (int line = 0; line < 4; ++line) __builtin_prefetch(bytes + 64 * line);
        }
        // Each distance fetches what the next nearer one reads. Renderer 20 is itself fetched at i
        // = 4, its object and transform at 12, its parent at 16 and its grandparent at 18.
        if (i + 8 < count) {
            const GameObject& ahead = renderers[i + 8]->GetGameObject();
            __builtin_prefetch(&ahead);
            __builtin_prefetch(&ahead.GetTransform());
        }
        if (i + 4 < count) {
            if (const Transform* parent = renderers[i + 4]->GetGameObject().GetTransform().GetParent())
                __builtin_prefetch(parent);
        }
        if (i + 2 < count) {
            const Transform* parent = renderers[i + 2]->GetGameObject().GetTransform().GetParent();
            if (const Transform* up = parent ? parent->GetParent() : nullptr) __builtin_prefetch(up);
        }
        MeshRenderer* r = renderers[i];
        const Mesh* mesh = r->GetMesh().get();
        const Material* material = r->GetSharedMaterial().get();
        if (!mesh || !material || mesh->indices.empty() || !r->IsAlive()) continue;
        const GameObject& object = r->GetGameObject();
        if (!object.IsAlive() || !OnLayer(camera, object)) continue;

        MeshRenderer::DrawCache& c = r->m_drawCache;
        const Transform& transform = object.GetTransform();
        const std::uint64_t poseStamp = transform.ChangeStamp();
        // The pointer catches a swapped mesh and the revision one edited in place; either can
        // change the bounds even if the object has not moved.
        if (!c.pose || c.poseStamp != poseStamp || c.mesh != mesh || c.meshRevision != mesh->Revision()) {
            c.model = transform.LocalToWorldMatrix();
            const Bounds& b = mesh->GetBounds();
            // The lengths of the first three columns are the scales along the axes. Taking the
            // largest keeps the sphere around the mesh under uneven scale: a unit box scaled by
            // (1, 3, 1) gets radius 0.5 x 1.73 x 3, about 2.6.
            const float scale = std::max({glm::length(glm::vec3(c.model[0])), glm::length(glm::vec3(c.model[1])),
                                          glm::length(glm::vec3(c.model[2]))});
            c.centre = glm::vec3(c.model * glm::vec4(b.Center(), 1.0f));
            c.radius = 0.5f * glm::length(b.Size()) * scale;
            c.poseStamp = poseStamp;
            c.mesh = mesh;
            c.meshRevision = mesh->Revision();
            c.pose = true;
        }
        // Culling needs the fresh pose but not the look, so it sits between the two. A renderer
        // out of view keeps an old look, and the stamps show that once it is seen again.
        if (!frustum.Sees(c.centre, c.radius)) continue;

        const std::uint64_t materialStamp = material->Stamp();
        const std::uint64_t blockStamp = r->PropertyBlock().Properties().Stamp();
        // Property stamps come from one counter and move with each write, so an equal block stamp
        // means equal overrides. The cached map pointers are bare and rely on this check being
        // made before they are used.
        if (!c.look || c.material != material || c.materialStamp != materialStamp || c.blockStamp != blockStamp) {
            c.baseMap = r->EffectiveBaseMap().get();
            c.emissionMap = r->EffectiveEmissionMap().get();
            c.baseColor = r->EffectiveBaseColor();
            c.emission = r->EffectiveEmission();
            c.transparent = material->IsTransparent();
            c.material = material;
            c.materialStamp = materialStamp;
            c.blockStamp = blockStamp;
            c.look = true;
        }
        const MeshPtr& drawn = DrawnVersion(r->GetMesh(), detail);
        // Colour and emission are not in the key because they travel with each instance. Objects
        // that differ only in tint therefore still share a batch, while another mesh, material or
        // map splits it.
        const std::uint32_t group = GroupFor(*r, drawn, GroupKey{drawn.get(), material, c.baseMap, c.emissionMap});
        // Counted now so that FlushGroups knows the size of each group's range before it copies
        // any instance.
        ++m_groups[group].count;
        m_visible.push_back({{c.model, c.baseColor, c.emission}, group});
    }
}

// Does ahead of time what the first frame with a new map would do: the backend readies the texture
// and the draw group gets its entry. The texture step is taken for any renderer, the group only
// for a mesh renderer with a mesh, a material and a map.
void RenderSystem::PrepareLook(const Renderer& renderer, const ImagePtr& map) {
    m_backend->PrepareTexture(map);
    const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(&renderer);
    if (!meshRenderer || !map) return;
    const MeshPtr& mesh = meshRenderer->GetMesh();
    const Material* material = meshRenderer->GetSharedMaterial().get();
    if (!mesh || !material) return;
    const MeshDetail detail = m_pipeline ? m_pipeline->meshDetail : MeshDetail::High;
    // Expects the map to be used as base and emission map together. A renderer that shows it in
    // just one of them has another key and gets its group in GroupFor.
    const GroupKey key{DrawnVersion(mesh, detail).get(), material, map.get(), map.get()};
    // A full table is left to GroupFor, which starts it afresh between passes.
    if (m_groups.size() >= kMostGroups || m_groupIndex.contains(key)) return;
    // The index stored is the table's size before the new group is appended, which is the group's
    // position. Both containers have to grow together.
    m_groupIndex.emplace(key, static_cast<std::uint32_t>(m_groups.size()));
    m_groups.emplace_back().key = key;
}

// Returns the group for `key`, trying the index remembered in the renderer before the hash map.
// The caller must have refreshed the renderer's look, since `transparent` is copied from its
// cache.
std::uint32_t RenderSystem::GroupFor(MeshRenderer& renderer, const MeshPtr& mesh, const GroupKey& key) {
    MeshRenderer::DrawCache& c = renderer.m_drawCache;
    // The remembered index may lie beyond a restarted table or name a group that now has another
    // key, so both are checked.
    if (c.group >= m_groups.size() || m_groups[c.group].key != key) {
        auto found = m_groupIndex.find(key);
        if (found == m_groupIndex.end()) {
            // Keys of meshes and materials long gone pile up; start afresh now and then (the
            // renderers' hints are checked against the key, so stale ones only miss once).
            if (m_groups.size() >= kMostGroups && m_passGroups.empty()) {
                m_groups.clear();
                m_groupIndex.clear();
            }
            found = m_groupIndex.emplace(key, static_cast<std::uint32_t>(m_groups.size())).first;
            m_groups.emplace_back().key = key;
        }
        c.group = found->second;
    }
    Group& g = m_groups[c.group];
    // First use in this pass. The old batch was moved into an earlier frame or pass and has to be
    // built anew. Its shared pointers keep the mesh and maps alive for the frame, and setting them
    // here costs one copy per group, not one per renderer.
    if (g.pass != m_pass) {
        g.pass = m_pass;
        g.count = 0;
        g.batch = DrawBatch{};
        g.batch.kind = DrawKind::Instanced;
        g.batch.mesh = mesh;
        g.batch.baseMap = renderer.EffectiveBaseMap();
        g.batch.emissionMap = renderer.EffectiveEmissionMap();
        g.batch.transparent = c.transparent;
        g.transparent = c.transparent;
        m_passGroups.push_back(c.group);
    }
    return c.group;
}

// Writes the opaque or the transparent groups as batches in two steps: give each group a
// contiguous range, then drop each visible instance into its group's range. This groups the
// instances without sorting them.
void RenderSystem::FlushGroups(bool transparent) {
    bool any = false;
    for (std::uint32_t index : m_passGroups) {
        Group& g = m_groups[index];
        if (g.transparent != transparent || g.count == 0) continue;
        // With 10 instances already in the frame, group A of 2 starts at 10 and group B of 1 at
        // 12. Visible meshes in the order A, B, A then fill slots 10, 12 and 11.
        g.cursor = static_cast<std::uint32_t>(m_frame.instances.size());
        DrawBatch& batch = m_frame.batches.emplace_back(std::move(g.batch));
        // Copied before the second loop, which moves the cursor on to the end of the range.
        batch.firstInstance = g.cursor;
        batch.instanceCount = g.count;
        m_frame.instances.resize(m_frame.instances.size() + g.count);
        m_instances += g.count;
        m_triangles += g.count * batch.mesh->TriangleCount();
        any = true;
    }
    if (!any) return;
    for (const Visible& v : m_visible) {
        Group& g = m_groups[v.group];
        // `m_visible` holds both kinds, and the cursors of the other kind are not set for this
        // call, so its instances must be passed over.
        if (g.transparent == transparent) m_frame.instances[g.cursor++] = v.instance;
    }
}

void RenderSystem::AddOutlines(const Camera& camera) {
    const float widthScale = m_pipeline ? std::clamp(m_pipeline->outlineScale, 0.0f, 4.0f) : 1.0f;
    for (const Outline* outline : RenderRegistry::Outlines()) {
        // The cap of 32 pixels applies before the scale: a width of 40 at scale 2 gives 64. A
        // scale of 0 ends in the skip below, so no outline is drawn.
        const float width = std::min(outline->width, 32.0f) * widthScale;
        if (!outline->IsAlive() || width <= 0.0f) continue;
        AddOutlinedRenderers(camera, outline->GetGameObject(), outline->color, width);
    }
}

// The outlined object and its active children, depth first, walked in place (a search that
// collects them would allocate every frame).
void RenderSystem::AddOutlinedRenderers(const Camera& camera, const GameObject& object, const glm::vec4& colour,
                                        float width) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.IsActiveInHierarchy()) return;
    for (const std::unique_ptr<Component>& component : object.Components()) {
        if (!component->IsAlive()) continue;
        const auto* r = dynamic_cast<const MeshRenderer*>(component.get());
        if (!r || !r->IsActiveAndEnabled() || !r->GetMesh() || r->GetMesh()->indices.empty()) continue;
        // Skips only this object's renderers. Its children are still visited, as they may be on a
        // layer the camera shows.
        if (!OnLayer(camera, object)) continue;
        DrawBatch& batch = m_frame.batches.emplace_back();
        batch.kind = DrawKind::Outline;
        // The mesh itself is used, not its coarser version, whatever detail the pipeline asks for.
        // Each outlined renderer gets a batch of its own.
        batch.mesh = r->GetMesh();
        batch.outlineColor = colour;
        batch.outlineWidth = width;
        batch.firstInstance = static_cast<std::uint32_t>(m_frame.instances.size());
        batch.instanceCount = 1;
        m_frame.instances.push_back({object.GetTransform().LocalToWorldMatrix(), colour, {0, 0, 0, 1}});
        m_triangles += r->GetMesh()->TriangleCount();
    }
    for (const Transform* child : object.GetTransform().Children()) AddOutlinedRenderers(camera, child->GetGameObject(), colour, width);
}

// Turns each trail into a ribbon facing the camera: two vertices per point, to either side of the
// line, and two triangles between neighbouring points.
void RenderSystem::AddTrails(const Camera& camera) {
    const glm::vec3 eye = camera.GetTransform().GetPosition();
    for (const TrailRenderer* trail : RenderRegistry::Trails()) {
        // A single point has no direction, and the divisions by n - 1 below would be by zero.
        if (!trail->IsAlive() || trail->PositionCount() < 2 || !OnLayer(camera, trail->GetGameObject())) continue;
        const Material* material = trail->GetSharedMaterial().get();
        const glm::vec4 tint = material ? material->GetBaseColor() : glm::vec4(1.0f);
        const std::size_t n = trail->PositionCount();
        const auto firstVertex = static_cast<std::uint32_t>(m_frame.dynamicVertices.size());
        const auto firstIndex = static_cast<std::uint32_t>(m_frame.dynamicIndices.size());
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 p = trail->GetPosition(i);
            // The end points stand in for their missing neighbour, so the direction there comes
            // from one segment and elsewhere from the two around the point.
            const glm::vec3 prev = trail->GetPosition(i == 0 ? 0 : i - 1);
            const glm::vec3 next = trail->GetPosition(i + 1 < n ? i + 1 : n - 1);
            // Perpendicular to both the trail and the line to the eye, which turns the ribbon's
            // flat side to the camera.
            glm::vec3 side = glm::cross(next - prev, eye - p);
            const float len = glm::length(side);
            // The cross product vanishes when the trail points straight at the eye or its points
            // coincide; a fixed axis then avoids dividing by zero.
            side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
            // Age runs from 1 at the oldest point to 0 at the head.
            const float age = trail->PointAge(i);
            const float t = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
            // Whichever is further along wins, time or place in the line. The oldest point has t =
            // 1 and so takes the end width and colour even while it is young, which lets a short
            // trail taper too.
            const float along = std::max(age, t);
            const float width = glm::mix(trail->startWidth, trail->endWidth, along) * 0.5f;
            const glm::vec4 colour = glm::mix(trail->startColor, trail->endColor, along) * tint;
            const float v = static_cast<float>(i) / static_cast<float>(n - 1);
            m_frame.dynamicVertices.push_back({p - side * width, {0, 1, 0}, {0, v}, colour});
            m_frame.dynamicVertices.push_back({p + side * width, {0, 1, 0}, {1, v}, colour});
        }
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            // Point i owns vertices 2i and 2i + 1, counted from `firstVertex`. Three points give 6
            // vertices and 12 indices.
            const std::uint32_t a = firstVertex + i * 2;
            m_frame.dynamicIndices.insert(m_frame.dynamicIndices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        DrawBatch batch;
        batch.kind = DrawKind::Dynamic;
        batch.baseMap = material ? material->GetBaseMap() : nullptr;
        batch.transparent = true;
        batch.unlit = true;
        batch.firstIndex = firstIndex;
        batch.indexCount = static_cast<std::uint32_t>(m_frame.dynamicIndices.size()) - firstIndex;
        m_triangles += batch.indexCount / 3;
        m_frame.batches.push_back(std::move(batch));
    }
}

void RenderSystem::AddParticles(const Camera& camera) {
    // Each quad takes the camera's rotation, so all lie parallel to the screen instead of turning
    // towards the eye one by one.
    const glm::mat4 facing = glm::mat4_cast(camera.GetTransform().GetRotation());
    auto shown = [&](const ParticleSystem* system) {
        return system->IsAlive() && system->ParticleCount() > 0 && OnLayer(camera, system->GetGameObject());
    };
    // Over budget, every system keeps every stride-th particle: all bursts stay visible, thinner.
    std::size_t stride = 1;
    if (const int budget = m_pipeline ? m_pipeline->particleBudget : 0; budget > 0) {
        std::size_t total = 0;
        for (const ParticleSystem* system : RenderRegistry::ParticleSystems())
            if (shown(system)) total += system->ParticleCount();
        const auto limit = static_cast<std::size_t>(budget);
        // Rounds up: 2500 particles with a limit of 1000 give 3499 / 1000 = 3, so one in three is
        // drawn. Only systems this camera shows are counted.
        stride = std::max<std::size_t>(1, (total + limit - 1) / limit);
    }
    for (const ParticleSystem* system : RenderRegistry::ParticleSystems()) {
        if (!shown(system)) continue;
        const Material* material = system->GetSharedMaterial().get();
        const glm::vec4 tint = material ? material->GetBaseColor() : glm::vec4(1.0f);
        DrawBatch batch;
        batch.kind = DrawKind::Instanced;
        batch.mesh = Primitives::Quad();
        if (material && material->GetBaseMap()) {
            batch.baseMap = material->GetBaseMap();
        } else {
            // Made when a system without a base map is first drawn, then shared by all such
            // systems.
            if (!m_particleDisc) m_particleDisc = MakeDisc();
            batch.baseMap = m_particleDisc;
        }
        batch.transparent = true;
        batch.unlit = true;
        batch.firstInstance = static_cast<std::uint32_t>(m_frame.instances.size());
        std::size_t index = 0;
        for (const Particle& p : system->Particles()) {
            // Index 0 passes for any stride, so a system with particles shows at least one.
            if (index++ % stride != 0) continue;
            // Share of life used up: age 0.5 of a lifetime of 2 gives 0.25. With an end size
            // factor of 0 and fading on, size and alpha are then both at 75%.
            const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const float size = p.size * glm::mix(1.0f, system->endSizeFactor, life);
            glm::vec4 colour = p.colour * tint;
            if (system->fadeOut) colour.a *= 1.0f - life;
            glm::mat4 model = facing;
            // The quad lies in its local XY plane, so scaling the third column would change
            // nothing.
            model[0] *= size;
            model[1] *= size;
            model[3] = glm::vec4(p.position, 1.0f);
            m_frame.instances.push_back({model, colour, {0, 0, 0, 1}});
        }
        // Measured from the list because thinning makes it smaller than the system's particle
        // count.
        batch.instanceCount = static_cast<std::uint32_t>(m_frame.instances.size()) - batch.firstInstance;
        m_instances += batch.instanceCount;
        m_triangles += batch.instanceCount * batch.mesh->TriangleCount();
        m_frame.batches.push_back(std::move(batch));
    }
}

}  // namespace platform
