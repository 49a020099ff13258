#pragma once
// Renderers: components that draw something with a shared material. A renderer draws while it is
// enabled (Component::SetEnabled) on an active object; its per-renderer override block changes what
// it looks like without touching the material it shares with others.

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"

#include <cstddef>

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
    const MeshPtr& GetMesh() const { return m_mesh; }
    void SetMesh(MeshPtr mesh) { m_mesh = std::move(mesh); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    MeshPtr m_mesh;
    std::size_t m_registrySlot = SIZE_MAX;
};

}  // namespace platform
