#include "platform/render/PropertySet.h"

#include <atomic>

namespace platform {

std::uint64_t PropertySet::NextStamp() {
    // Materials may be built on a loading thread.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

PropertySet::Entry& PropertySet::Slot(int id, PropertyType type) {
    for (Entry& e : m_entries) {
        if (e.id == id) {
            // A property keeps one type; writing another type replaces the old value.
            if (e.type != type) e = Entry{id, type, 0.0f, glm::vec4(0.0f), nullptr};
            return e;
        }
    }
    // A unit's override block gains its maps at spawn and its hit texture at the first blow: room
    // for a few at once spares the growth steps in the middle of a battle.
    constexpr std::size_t kFirstRoom = 4;
    if (m_entries.capacity() == 0) m_entries.reserve(kFirstRoom);
    return m_entries.emplace_back(Entry{id, type, 0.0f, glm::vec4(0.0f), nullptr});
}

const PropertySet::Entry* PropertySet::Find(int id, PropertyType type) const {
    for (const Entry& e : m_entries)
        if (e.id == id) return e.type == type ? &e : nullptr;
    return nullptr;
}

void PropertySet::SetFloat(int id, float value) {
    Slot(id, PropertyType::Float).f = value;
    m_stamp = NextStamp();
}
void PropertySet::SetColor(int id, const glm::vec4& value) {
    Slot(id, PropertyType::Color).colour = value;
    m_stamp = NextStamp();
}
void PropertySet::SetTexture(int id, ImagePtr value) {
    Slot(id, PropertyType::Texture).texture = std::move(value);
    m_stamp = NextStamp();
}

const float* PropertySet::FindFloat(int id) const {
    const Entry* e = Find(id, PropertyType::Float);
    return e ? &e->f : nullptr;
}
const glm::vec4* PropertySet::FindColor(int id) const {
    const Entry* e = Find(id, PropertyType::Color);
    return e ? &e->colour : nullptr;
}
const ImagePtr* PropertySet::FindTexture(int id) const {
    const Entry* e = Find(id, PropertyType::Texture);
    return e ? &e->texture : nullptr;
}
bool PropertySet::Has(int id) const {
    for (const Entry& e : m_entries)
        if (e.id == id) return true;
    return false;
}
bool PropertySet::Has(int id, PropertyType type) const { return Find(id, type) != nullptr; }

}  // namespace platform
