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

struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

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

ImagePtr MakeDisc() {
    constexpr int kSize = 32;
    auto image = std::make_shared<Image>(kSize, kSize, glm::u8vec4(255, 255, 255, 0));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            image->Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)});
        }
    }
    return image;
}

}  // namespace

std::size_t RenderSystem::GroupKeyHash::operator()(const GroupKey& k) const noexcept {
    auto mix = [](std::size_t h, const void* p) {
        return h ^ (std::hash<const void*>{}(p) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    };
    return mix(mix(mix(mix(0, k.mesh), k.material), k.baseMap), k.emissionMap);
}

RenderSystem::RenderSystem() : m_backend(std::make_unique<NullRenderBackend>()) {}

RenderSystem::RenderSystem(Window& window) {
    if (window.HasGlContext()) {
        try {
            m_backend = std::make_unique<GlBackend>(window);
        } catch (const std::exception& e) {
            Log::Error("RenderSystem: the GL renderer could not start ({}); drawing nothing", e.what());
        }
    }
    if (!m_backend) m_backend = std::make_unique<NullRenderBackend>();
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

int RenderSystem::AddOverlayProvider(std::function<void(UiDrawList&)> provider) {
    const int id = m_nextProviderId++;
    m_providers.push_back({id, std::move(provider)});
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
        // Copy: the provider may add others, which can move the vector.
        auto fn = m_providers[i].fn;
        if (!fn) continue;
        try {
            fn(m_frame.ui);
        } catch (const std::exception& e) {
            Log::Error("RenderSystem: overlay provider {} failed: {}", m_providers[i].id, e.what());
        }
    }
    if (m_providersDirty) {
        std::erase_if(m_providers, [](const Provider& p) { return !p.fn; });
        m_providersDirty = false;
    }
}

void RenderSystem::Render() {
    const double buildStart = ThreadCpuSeconds();
    m_frame.Clear();
    m_frame.size = Screen::Size();
    m_frame.fog = m_fog;
    if (const Light* light = Light::Main()) {
        m_frame.light.direction = glm::normalize(light->Direction());
        m_frame.light.color = light->color * std::max(light->intensity, 0.0f);
        m_frame.light.ambient = light->ambient;
    } else {
        m_frame.light = LightState{};
        m_frame.light.direction = glm::normalize(m_frame.light.direction);
    }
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

    std::vector<const Camera*> bases;
    for (const Camera* c : Camera::AllCameras())
        if (c->IsAlive() && c->renderType == CameraRenderType::Base) bases.push_back(c);
    std::stable_sort(bases.begin(), bases.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    m_instances = 0;
    for (const Camera* base : bases) {
        BuildPass(*base, base->clearFlags);
        for (const Ref<Camera>& overlayRef : base->stack) {
            const Camera* overlay = overlayRef.Get();
            if (!overlay || !overlay->IsActiveAndEnabled() || overlay->renderType != CameraRenderType::Overlay) continue;
            BuildPass(*overlay, overlay->clearFlags == CameraClearFlags::Nothing ? CameraClearFlags::Nothing
                                                                                 : CameraClearFlags::DepthOnly);
        }
    }
    RunOverlayProviders();
    m_buildSeconds = ThreadCpuSeconds() - buildStart;
    m_drawCalls = m_backend->Render(m_frame);
    ++m_frames;
}

void RenderSystem::BuildPass(const Camera& camera, CameraClearFlags clear) {
    CameraPass pass;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.clear = clear;
    pass.background = camera.backgroundColor;
    pass.firstBatch = static_cast<std::uint32_t>(m_frame.batches.size());
    const glm::mat4 viewProjection = pass.projection * pass.view;

    AddMeshRenderers(camera, viewProjection);
    FlushGroups(false);
    AddOutlines(camera, viewProjection);
    const std::size_t firstTransparent = m_frame.batches.size();
    FlushGroups(true);
    AddTrails(camera);
    AddParticles(camera);
    // Blending needs far things first; each batch sorts by where its first element stands.
    auto depthOf = [&](const DrawBatch& b) {
        glm::vec3 at(0.0f);
        if (b.kind == DrawKind::Dynamic) {
            if (b.indexCount > 0) at = m_frame.dynamicVertices[m_frame.dynamicIndices[b.firstIndex]].position;
        } else if (b.instanceCount > 0) {
            at = glm::vec3(m_frame.instances[b.firstInstance].model[3]);
        }
        return (pass.view * glm::vec4(at, 1.0f)).z;
    };
    std::stable_sort(m_frame.batches.begin() + static_cast<std::ptrdiff_t>(firstTransparent), m_frame.batches.end(),
                     [&](const DrawBatch& a, const DrawBatch& b) { return depthOf(a) > depthOf(b); });

    pass.batchCount = static_cast<std::uint32_t>(m_frame.batches.size()) - pass.firstBatch;
    m_frame.passes.push_back(pass);
}

void RenderSystem::AddMeshRenderers(const Camera& camera, const glm::mat4& viewProjection) {
    m_groupIndex.clear();
    for (Group& g : m_groups) g.instances.clear();
    std::size_t used = 0;
    const Frustum frustum(viewProjection);
    for (const MeshRenderer* r : RenderRegistry::MeshRenderers()) {
        const Mesh* mesh = r->GetMesh().get();
        const Material* material = r->GetSharedMaterial().get();
        if (!mesh || !material || mesh->indices.empty() || !r->IsAlive()) continue;
        const GameObject& object = r->GetGameObject();
        if (!object.IsAlive() || !OnLayer(camera, object)) continue;
        const glm::mat4 model = object.GetTransform().LocalToWorldMatrix();
        const Bounds& b = mesh->GetBounds();
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        if (!frustum.Sees(glm::vec3(model * glm::vec4(b.Center(), 1.0f)), 0.5f * glm::length(b.Size()) * scale)) continue;

        ImagePtr baseMap = r->EffectiveBaseMap();
        ImagePtr emissionMap = r->EffectiveEmissionMap();
        const GroupKey key{mesh, material, baseMap.get(), emissionMap.get()};
        auto [it, inserted] = m_groupIndex.try_emplace(key, used);
        if (inserted) {
            if (used == m_groups.size()) m_groups.emplace_back();
            Group& g = m_groups[used++];
            g.batch = DrawBatch{};
            g.batch.kind = DrawKind::Instanced;
            g.batch.mesh = r->GetMesh();
            g.batch.baseMap = std::move(baseMap);
            g.batch.emissionMap = std::move(emissionMap);
            g.batch.transparent = material->IsTransparent();
        }
        m_groups[it->second].instances.push_back({model, r->EffectiveBaseColor(), r->EffectiveEmission()});
    }
    for (std::size_t i = used; i < m_groups.size(); ++i) m_groups[i].batch = DrawBatch{};
}

void RenderSystem::FlushGroups(bool transparent) {
    for (Group& g : m_groups) {
        if (g.instances.empty() || !g.batch.mesh || g.batch.transparent != transparent) continue;
        DrawBatch batch = g.batch;
        batch.firstInstance = static_cast<std::uint32_t>(m_frame.instances.size());
        batch.instanceCount = static_cast<std::uint32_t>(g.instances.size());
        m_frame.instances.insert(m_frame.instances.end(), g.instances.begin(), g.instances.end());
        m_instances += g.instances.size();
        m_frame.batches.push_back(std::move(batch));
    }
}

void RenderSystem::AddOutlines(const Camera& camera, const glm::mat4& viewProjection) {
    const Frustum frustum(viewProjection);
    const float widthScale = m_pipeline ? std::clamp(m_pipeline->outlineScale, 0.0f, 4.0f) : 1.0f;
    for (const Outline* outline : RenderRegistry::Outlines()) {
        const float width = std::min(outline->width, 32.0f) * widthScale;
        if (!outline->IsAlive() || width <= 0.0f) continue;
        for (const MeshRenderer* r : outline->GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
            if (!r->IsAlive() || !r->IsActiveAndEnabled() || !r->GetMesh() || r->GetMesh()->indices.empty()) continue;
            if (!OnLayer(camera, r->GetGameObject())) continue;
            const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
            DrawBatch batch;
            batch.kind = DrawKind::Outline;
            batch.mesh = r->GetMesh();
            batch.outlineColor = outline->color;
            batch.outlineWidth = width;
            batch.firstInstance = static_cast<std::uint32_t>(m_frame.instances.size());
            batch.instanceCount = 1;
            m_frame.instances.push_back({model, outline->color, {0, 0, 0, 1}});
            m_frame.batches.push_back(std::move(batch));
        }
    }
}

void RenderSystem::AddTrails(const Camera& camera) {
    const glm::vec3 eye = camera.GetTransform().GetPosition();
    for (const TrailRenderer* trail : RenderRegistry::Trails()) {
        if (!trail->IsAlive() || trail->PositionCount() < 2 || !OnLayer(camera, trail->GetGameObject())) continue;
        const Material* material = trail->GetSharedMaterial().get();
        const glm::vec4 tint = material ? material->GetBaseColor() : glm::vec4(1.0f);
        const std::size_t n = trail->PositionCount();
        const auto firstVertex = static_cast<std::uint32_t>(m_frame.dynamicVertices.size());
        const auto firstIndex = static_cast<std::uint32_t>(m_frame.dynamicIndices.size());
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 p = trail->GetPosition(i);
            const glm::vec3 prev = trail->GetPosition(i == 0 ? 0 : i - 1);
            const glm::vec3 next = trail->GetPosition(i + 1 < n ? i + 1 : n - 1);
            glm::vec3 side = glm::cross(next - prev, eye - p);
            const float len = glm::length(side);
            side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
            // Age runs from 1 at the oldest point to 0 at the head.
            const float age = trail->PointAge(i);
            const float t = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
            const float along = std::max(age, t);
            const float width = glm::mix(trail->startWidth, trail->endWidth, along) * 0.5f;
            const glm::vec4 colour = glm::mix(trail->startColor, trail->endColor, along) * tint;
            const float v = static_cast<float>(i) / static_cast<float>(n - 1);
            m_frame.dynamicVertices.push_back({p - side * width, {0, 1, 0}, {0, v}, colour});
            m_frame.dynamicVertices.push_back({p + side * width, {0, 1, 0}, {1, v}, colour});
        }
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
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
        m_frame.batches.push_back(std::move(batch));
    }
}

void RenderSystem::AddParticles(const Camera& camera) {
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
            if (!m_particleDisc) m_particleDisc = MakeDisc();
            batch.baseMap = m_particleDisc;
        }
        batch.transparent = true;
        batch.unlit = true;
        batch.firstInstance = static_cast<std::uint32_t>(m_frame.instances.size());
        std::size_t index = 0;
        for (const Particle& p : system->Particles()) {
            if (index++ % stride != 0) continue;
            const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const float size = p.size * glm::mix(1.0f, system->endSizeFactor, life);
            glm::vec4 colour = p.colour * tint;
            if (system->fadeOut) colour.a *= 1.0f - life;
            glm::mat4 model = facing;
            model[0] *= size;
            model[1] *= size;
            model[3] = glm::vec4(p.position, 1.0f);
            m_frame.instances.push_back({model, colour, {0, 0, 0, 1}});
        }
        batch.instanceCount = static_cast<std::uint32_t>(m_frame.instances.size()) - batch.firstInstance;
        m_instances += batch.instanceCount;
        m_frame.batches.push_back(std::move(batch));
    }
}

}  // namespace platform
