#pragma once
// Materials: the look shared by every renderer that uses them (colour, textures, emission,
// keywords). Renderers hold a material through std::shared_ptr and never change it; per-renderer
// differences (a hit flash, a side texture) go into a MaterialPropertyBlock instead, so changing a
// shared material deliberately recolours every renderer that shares it.
//
// Every material is the engine's one lit shader: base map x base colour x vertex colour, lit by the
// directional light and ambient term, plus emission (emission map x emission colour x intensity),
// then fog. Its properties ("_BaseMap", "_BaseColor", "_EmissionMap", "_EmissionColor",
// "_EmissionIntensity", "_EmissionEnabled") always exist; others can be set and read back freely.

#include "platform/render/Image.h"
#include "platform/render/PropertySet.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Material {
public:
    explicit Material(std::string name = "Material");
    /// A copy with the same properties and keywords (a new, unshared material).
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // --- By property id (Shader::PropertyToID) or name ---
    void SetColor(int id, const glm::vec4& colour) { m_properties.SetColor(id, colour); }
    void SetColor(std::string_view name, const glm::vec4& colour);
    /// The colour, or the shader default (base white, emission black), or (0,0,0,0) when unknown.
    glm::vec4 GetColor(int id) const;
    glm::vec4 GetColor(std::string_view name) const;
    void SetFloat(int id, float value) { m_properties.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value);
    /// The value, the shader default (intensity 1, emission switch 0), or 0 when unknown.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    void SetTexture(int id, ImagePtr texture) { m_properties.SetTexture(id, std::move(texture)); }
    void SetTexture(std::string_view name, ImagePtr texture);
    /// The texture, or nullptr when none is set.
    ImagePtr GetTexture(int id) const;
    ImagePtr GetTexture(std::string_view name) const;
    /// True for the lit shader's properties and for every property set on this material.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const;

    // --- Shorthands for the lit shader's properties ---
    glm::vec4 GetBaseColor() const;
    void SetBaseColor(const glm::vec4& colour);
    ImagePtr GetBaseMap() const;
    void SetBaseMap(ImagePtr texture);
    /// Uses the sprite's image; the sprite's region is not applied (meshes carry their own UVs).
    void SetBaseMap(const Sprite& sprite) { SetBaseMap(sprite.image); }
    glm::vec4 GetEmissionColor() const;
    void SetEmissionColor(const glm::vec4& colour);
    ImagePtr GetEmissionMap() const;
    void SetEmissionMap(ImagePtr texture);
    float GetEmissionIntensity() const;
    void SetEmissionIntensity(float intensity);

    // --- Keywords (named switches the game queries, e.g. "_EMISSION") ---
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return m_keywords; }

    /// Transparent materials are drawn after opaque ones, alpha-blended, without writing depth.
    /// Default false.
    bool IsTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent) {
        if (transparent != m_transparent) m_properties.MarkChanged();
        m_transparent = transparent;
    }

    const PropertySet& Properties() const { return m_properties; }
    /// Moves whenever anything the renderer draws from this material changes (PropertySet::Stamp).
    std::uint64_t Stamp() const { return m_properties.Stamp(); }

private:
    std::string m_name;
    PropertySet m_properties;
    std::vector<std::string> m_keywords;
    bool m_transparent = false;
};

using MaterialPtr = std::shared_ptr<Material>;

/// Makes a shared material with the given base colour.
MaterialPtr MakeMaterial(std::string name, const glm::vec4& baseColour = {1, 1, 1, 1});

}  // namespace platform
