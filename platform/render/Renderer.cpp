/*
 * Works out the look a renderer is drawn with: each Effective getter takes the property block's
 * value if there is one, else the shared material's, else a fixed default. Mesh renderers also
 * join a shared registry when enabled and leave it when disabled.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Shader.h"

namespace platform {

MeshRenderer& MeshRenderer::AddTo(GameObject& object, MeshPtr mesh, MaterialPtr material) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

glm::vec4 Renderer::EffectiveBaseColor() const {
    const int id = ShaderProperty::BaseColor();
    if (const glm::vec4* c = m_block.Properties().FindColor(id)) return *c;
    return m_material ? m_material->GetColor(id) : glm::vec4(1.0f);
}

// Colour and intensity fall back separately, so a block may override just one: block colour (1,
// 0.5, 0) with material intensity 2 gives (2, 1, 0). The colour's own alpha is dropped for 1.
glm::vec4 Renderer::EffectiveEmission() const {
    const PropertySet& p = m_block.Properties();
    const glm::vec4* c = p.FindColor(ShaderProperty::EmissionColor());
    const float* i = p.FindFloat(ShaderProperty::EmissionIntensity());
    const glm::vec4 colour = c ? *c : (m_material ? m_material->GetEmissionColor() : glm::vec4(0, 0, 0, 1));
    const float intensity = i ? *i : (m_material ? m_material->GetEmissionIntensity() : 1.0f);
    return {glm::vec3(colour) * intensity, 1.0f};
}

// An entry found in the block ends the search, even if the pointer it holds is null.
ImagePtr Renderer::EffectiveBaseMap() const {
    if (const ImagePtr* t = m_block.Properties().FindTexture(ShaderProperty::BaseMap())) return *t;
    return m_material ? m_material->GetBaseMap() : nullptr;
}

ImagePtr Renderer::EffectiveEmissionMap() const {
    if (const ImagePtr* t = m_block.Properties().FindTexture(ShaderProperty::EmissionMap())) return *t;
    return m_material ? m_material->GetEmissionMap() : nullptr;
}

void MeshRenderer::OnEnable() { RenderRegistry::Join(RenderRegistry::MeshRenderers(), *this, m_registrySlot); }
void MeshRenderer::OnDisable() {
    // The member pointer lets Leave reach the slot of any mesh renderer, not just this one's.
    RenderRegistry::Leave(RenderRegistry::MeshRenderers(), m_registrySlot, &MeshRenderer::m_registrySlot);
}

}  // namespace platform
