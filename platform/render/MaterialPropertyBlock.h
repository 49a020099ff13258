#pragma once
// Per-renderer overrides of shader properties. A renderer copies the block it is given
// (Renderer::SetPropertyBlock), so one block can be filled and applied to many renderers; the
// shared material is never touched. Properties not in the block come from the material.

#include "platform/render/Image.h"
#include "platform/render/PropertySet.h"

#include <glm/glm.hpp>

#include <string_view>

namespace platform {

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value) { m_properties.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value);
    void SetColor(int id, const glm::vec4& colour) { m_properties.SetColor(id, colour); }
    void SetColor(std::string_view name, const glm::vec4& colour);
    /// A null texture overrides the material's texture with none.
    void SetTexture(int id, ImagePtr texture) { m_properties.SetTexture(id, std::move(texture)); }
    void SetTexture(std::string_view name, ImagePtr texture);

    /// The value set here, or 0 / (0,0,0,0) / nullptr when the block does not hold it.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    glm::vec4 GetColor(int id) const;
    glm::vec4 GetColor(std::string_view name) const;
    ImagePtr GetTexture(int id) const;
    ImagePtr GetTexture(std::string_view name) const;

    bool HasFloat(int id) const { return m_properties.Has(id, PropertyType::Float); }
    bool HasColor(int id) const { return m_properties.Has(id, PropertyType::Color); }
    bool HasTexture(int id) const { return m_properties.Has(id, PropertyType::Texture); }
    bool HasProperty(int id) const { return m_properties.Has(id); }

    bool IsEmpty() const { return m_properties.IsEmpty(); }
    void Clear() { m_properties.Clear(); }

    const PropertySet& Properties() const { return m_properties; }

private:
    PropertySet m_properties;
};

}  // namespace platform
