/*
 * Implements the slot table that turns handles into objects, plus heap routing and type names for
 * messages. A slot goes through Add, MarkDead and Release, and only Release makes its index
 * reusable.
 */
#include "platform/core/Object.h"

#include "platform/core/ObjectHeap.h"
#include "platform/core/Ref.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

void* Object::operator new(std::size_t bytes) { return object_heap::Allocate(bytes); }

// Object's virtual destructor makes this size that of the most derived type, matching what
// operator new received.
void Object::operator delete(void* pointer, std::size_t bytes) noexcept { object_heap::Free(pointer, bytes); }

ObjectTable::ObjectTable() {
    // 65536 engines apart before bases repeat; a slot would need as many reuses to catch up.
    static std::uint32_t s_tables = 0;
    // The first table starts at 65537 and the second at 131073. In the first, the first Add
    // returns {1, 65537}; once that is released, the next Add returns {1, 65538}.
    m_firstGeneration = (++s_tables << 16) | 1u;
}

Handle ObjectTable::Add(Object& object) {
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
        m_slots.back().generation = m_firstGeneration;
    }
    Slot& slot = m_slots[index];
    slot.object = &object;
    slot.alive = true;
    ++m_live;
    object.m_handle = {index, slot.generation};
    return object.m_handle;
}

void ObjectTable::Reserve(std::size_t live) {
    // Slot 0 is never used; the free list may come to hold every other slot.
    m_slots.reserve(live + 1);
    // Sized to the slots' capacity, so Release need not allocate until the slot vector itself
    // grows.
    m_free.reserve(std::max(live + 1, m_slots.capacity()));
}

void ObjectTable::MarkDead(Handle handle) {
    if (handle.index == 0 || handle.index >= m_slots.size()) return;
    Slot& slot = m_slots[handle.index];
    if (slot.generation != handle.generation || !slot.alive) return;
    // Pointer and generation stay, so Release still accepts this handle later; Resolve already
    // returns nullptr.
    slot.alive = false;
    --m_live;
}

void ObjectTable::Release(Handle handle) {
    if (handle.index == 0 || handle.index >= m_slots.size()) return;
    Slot& slot = m_slots[handle.index];
    // A repeated Release stops here because the generation has moved on, which keeps an index from
    // entering the free list twice.
    if (slot.generation != handle.generation) return;
    if (slot.alive) --m_live;
    slot.alive = false;
    slot.object = nullptr;
    // Generation 0 means "none", so wrap past it.
    if (++slot.generation == 0) slot.generation = 1;
    m_free.push_back(handle.index);
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return (status == 0 && name) ? std::string(name.get()) : std::string(type.name());
}

void ThrowAbsentRef(const std::type_info& type) {
    throw AbsentRefError("absent reference to " + DemangledName(type) + " (destroyed or never set)");
}

}  // namespace platform
