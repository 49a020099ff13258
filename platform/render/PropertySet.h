#pragma once
// Typed shader property values by id, shared by materials and override blocks. A handful of entries
// at most, so a flat vector beats a map.

#include "platform/core/ObjectHeap.h"
#include "platform/render/Image.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace platform {

enum class PropertyType { Float, Color, Texture };

class PropertySet {
public:
    PropertySet() : m_stamp(NextStamp()) {}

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
    void Clear() {
        m_entries.clear();
        m_stamp = NextStamp();
    }
    std::size_t Size() const { return m_entries.size(); }

    /// Taken from one counter for every set when it is made and at each change, and kept by a copy:
    /// two sets with equal stamps hold the same values, so the renderer can keep what it resolved
    /// from them until the stamp moves. Marking a set changed without a write is also allowed
    /// (a material's other state that its look depends on).
    std::uint64_t Stamp() const { return m_stamp; }
    void MarkChanged() { m_stamp = NextStamp(); }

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
    static std::uint64_t NextStamp();
    // From the object pool: a unit's override block, made at spawn, takes the storage of a dead one's.
    PoolVector<Entry> m_entries;
    std::uint64_t m_stamp;
};

}  // namespace platform
