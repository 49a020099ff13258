/*
 * Reads and writes one renderer's overrides, with names turned into ids before the id overloads do
 * the work. Unlike Material, the getters know no shader defaults: a base colour the block does not
 * hold reads as (0,0,0,0), not white.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include "platform/render/Shader.h"

namespace platform {

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetColor(std::string_view name, const glm::vec4& colour) {
    SetColor(Shader::PropertyToID(name), colour);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, ImagePtr texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
}

float MaterialPropertyBlock::GetFloat(int id) const {
    const float* f = m_properties.FindFloat(id);
    // A stored 0 and a missing value both give 0; HasFloat tells them apart.
    return f ? *f : 0.0f;
}
glm::vec4 MaterialPropertyBlock::GetColor(int id) const {
    const glm::vec4* c = m_properties.FindColor(id);
    return c ? *c : glm::vec4(0.0f);
}
ImagePtr MaterialPropertyBlock::GetTexture(int id) const {
    const ImagePtr* t = m_properties.FindTexture(id);
    // Null can mean "override with no texture" or "not in the block", so check HasTexture before
    // falling back on the material.
    return t ? *t : nullptr;
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
glm::vec4 MaterialPropertyBlock::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
ImagePtr MaterialPropertyBlock::GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

}  // namespace platform
