/*
 * Serves a material's property reads and writes from its PropertySet, filling in the lit shader's
 * defaults where nothing was stored. The overloads that take a name turn it into an id through
 * Shader::PropertyToID and call the id overload, and the shorthands do the same with fixed ids.
 * The defaults therefore sit in one place, the id getters. Keywords are kept apart from the
 * properties, in a plain list of strings.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"

#include <algorithm>

namespace platform {

namespace {
// These ids count as present on every material, set or not; HasProperty relies on this list.
bool IsLitProperty(int id) {
    return id == ShaderProperty::BaseMap() || id == ShaderProperty::BaseColor() || id == ShaderProperty::EmissionMap() ||
           id == ShaderProperty::EmissionColor() || id == ShaderProperty::EmissionIntensity() ||
           id == ShaderProperty::EmissionEnabled();
}
}  // namespace

Material::Material(std::string name) : m_name(std::move(name)) {}

void Material::SetColor(std::string_view name, const glm::vec4& colour) { SetColor(Shader::PropertyToID(name), colour); }
glm::vec4 Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
void Material::SetTexture(std::string_view name, ImagePtr texture) { SetTexture(Shader::PropertyToID(name), std::move(texture)); }
ImagePtr Material::GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

glm::vec4 Material::GetColor(int id) const {
    // A stored colour wins over the defaults below, so an emission colour set to (0,0,0,0) reads
    // back with alpha 0, not the default's 1.
    if (const glm::vec4* c = m_properties.FindColor(id)) return *c;
    if (id == ShaderProperty::BaseColor()) return {1, 1, 1, 1};
    if (id == ShaderProperty::EmissionColor()) return {0, 0, 0, 1};
    return {0, 0, 0, 0};
}

float Material::GetFloat(int id) const {
    if (const float* f = m_properties.FindFloat(id)) return *f;
    // With 1 as the fallback, a material that sets only an emission colour does not have it
    // multiplied down to black.
    if (id == ShaderProperty::EmissionIntensity()) return 1.0f;
    return 0.0f;
}

ImagePtr Material::GetTexture(int id) const {
    // A texture stored as null and one that was never set look the same to the caller.
    if (const ImagePtr* t = m_properties.FindTexture(id)) return *t;
    return nullptr;
}

// True does not promise a stored value: a fresh material has the base map property, yet GetTexture
// returns nullptr for it.
bool Material::HasProperty(int id) const { return IsLitProperty(id) || m_properties.Has(id); }

glm::vec4 Material::GetBaseColor() const { return GetColor(ShaderProperty::BaseColor()); }
void Material::SetBaseColor(const glm::vec4& colour) { SetColor(ShaderProperty::BaseColor(), colour); }
ImagePtr Material::GetBaseMap() const { return GetTexture(ShaderProperty::BaseMap()); }
void Material::SetBaseMap(ImagePtr texture) { SetTexture(ShaderProperty::BaseMap(), std::move(texture)); }
glm::vec4 Material::GetEmissionColor() const { return GetColor(ShaderProperty::EmissionColor()); }
void Material::SetEmissionColor(const glm::vec4& colour) { SetColor(ShaderProperty::EmissionColor(), colour); }
ImagePtr Material::GetEmissionMap() const { return GetTexture(ShaderProperty::EmissionMap()); }
void Material::SetEmissionMap(ImagePtr texture) { SetTexture(ShaderProperty::EmissionMap(), std::move(texture)); }
float Material::GetEmissionIntensity() const { return GetFloat(ShaderProperty::EmissionIntensity()); }
void Material::SetEmissionIntensity(float intensity) { SetFloat(ShaderProperty::EmissionIntensity(), intensity); }

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps Keywords() free of duplicates. The list lies outside m_properties, whose
    // stamp Stamp() returns, so nothing here marks the material as changed.
    if (!IsKeywordEnabled(keyword)) m_keywords.emplace_back(keyword);
}
void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(m_keywords, [&](const std::string& k) { return k == keyword; });
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

MaterialPtr MakeMaterial(std::string name, const glm::vec4& baseColour) {
    auto material = std::make_shared<Material>(std::move(name));
    material->SetBaseColor(baseColour);
    return material;
}

}  // namespace platform
