#pragma once
// Typed shader property values by id, shared by materials and override blocks. A handful of entries
// at most, so a flat vector beats a map.

#include "platform/render/Image.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

enum class PropertyType { Float, Color, Texture };

class PropertySet {
public:
    void SetFloat(int id, float value);
    void SetColor(int id, const glm::vec4& value);
    /// A null image is stored as "no texture" and still counts as set (it overrides the material's).
    void SetTexture(int id, ImagePtr value);

    const float* FindFloat(int id) const;
    const glm::vec4* FindColor(int id) const;
    /// Null when the property is not a texture set here; check HasTexture to tell "set to none".
    const ImagePtr* FindTexture(int id) const;
    bool Has(int id) const;
    bool Has(int id, PropertyType type) const;

    bool IsEmpty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }
    std::size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        int id;
        PropertyType type;
        float f = 0.0f;
        glm::vec4 colour{0.0f};
        ImagePtr texture;
    };
    Entry& Slot(int id, PropertyType type);
    const Entry* Find(int id, PropertyType type) const;
    std::vector<Entry> m_entries;
};

}  // namespace platform
