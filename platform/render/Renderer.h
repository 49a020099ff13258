#pragma once
// Renderers: components that draw something with a shared material. A renderer draws while it is
// enabled (Component::SetEnabled) on an active object; its per-renderer override block changes what
// it looks like without touching the material it shares with others.

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class Renderer : public Component {
public:
    /// The shared material (nullptr draws nothing). Changing the material itself recolours every
    /// renderer that shares it; use the property block for one renderer.
    const MaterialPtr& GetSharedMaterial() const { return m_material; }
    void SetSharedMaterial(MaterialPtr material) { m_material = std::move(material); }

    /// Copies the block's values as this renderer's overrides (replacing the previous ones).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    /// Copies this renderer's overrides into `out` (empty when there are none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_block; }
    bool HasPropertyBlock() const { return !m_block.IsEmpty(); }
    void ClearPropertyBlock() { m_block.Clear(); }
    const MaterialPropertyBlock& PropertyBlock() const { return m_block; }

    /// Resolved values: the override when the block holds it, else the material's.
    glm::vec4 EffectiveBaseColor() const;
    glm::vec4 EffectiveEmission() const;  ///< emission colour x intensity, rgb (alpha unused)
    ImagePtr EffectiveBaseMap() const;
    ImagePtr EffectiveEmissionMap() const;

private:
    MaterialPtr m_material;
    MaterialPropertyBlock m_block;
};

class MeshRenderer : public Renderer {
public:
    /// A new renderer on `object` drawing `mesh` in the shared `material`: the one way a model is
    /// put on an object, so what a test or a benchmark builds draws as what the game ships. Either
    /// may be null; nothing is drawn until both are set.
    static MeshRenderer& AddTo(GameObject& object, MeshPtr mesh, MaterialPtr material);

    const MeshPtr& GetMesh() const { return m_mesh; }
    void SetMesh(MeshPtr mesh) {
        m_mesh = std::move(mesh);
        m_drawCache.pose = false;  // a new mesh can sit where a freed one was, at the same revision
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    friend class RenderSystem;
    // What the render system worked out for this renderer, reused in later frames while what it came
    // from is unchanged (the transform's change stamp, the mesh's revision, the material's and the
    // block's stamps): most of a battle's renderers keep their pose or their look from one frame to
    // the next.
    struct DrawCache {
        bool pose = false;  ///< model, centre and radius hold for poseStamp, mesh and meshRevision
        bool look = false;  ///< the resolved look holds for material, materialStamp and blockStamp
        std::uint64_t poseStamp = 0;
        const Mesh* mesh = nullptr;
        std::uint32_t meshRevision = 0;
        glm::mat4 model{1.0f};
        glm::vec3 centre{0.0f};  ///< world bounding sphere
        float radius = 0.0f;
        const Material* material = nullptr;
        std::uint64_t materialStamp = 0;
        std::uint64_t blockStamp = 0;
        const Image* baseMap = nullptr;
        const Image* emissionMap = nullptr;
        glm::vec4 baseColor{1.0f};
        glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
        bool transparent = false;
        std::uint32_t group = UINT32_MAX;  ///< the render system's batch last time, a hint only
    };
    MeshPtr m_mesh;
    std::size_t m_registrySlot = SIZE_MAX;
    DrawCache m_drawCache;
};

}  // namespace platform
