#pragma once
// Handles: every GameObject and Component has a slot in the engine's object table.
//
// A Handle is (slot index, generation). Generation 0 means "none". The slot reads as dead from the
// moment the object is destroyed, while the memory itself is freed at the end of the frame; when the
// slot is reused its generation moves on, so an old handle never revives.

#include "platform/core/Prefetch.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

namespace platform {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 = no object

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

/// Base of everything the engine owns and hands out handles for.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Objects live on the engine's object heap (see ObjectHeap.h); a type aligned beyond what the
    // pool gives goes to the general heap.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* pointer, std::size_t bytes) noexcept;
    static void* operator new(std::size_t bytes, std::align_val_t alignment) { return ::operator new(bytes, alignment); }
    static void operator delete(void* pointer, std::size_t bytes, std::align_val_t alignment) noexcept {
        ::operator delete(pointer, bytes, alignment);
    }

    Handle GetHandle() const { return m_handle; }
    /// False from the moment Destroy was called on this object (or an ancestor).
    bool IsAlive() const { return !m_destroyed; }

private:
    friend class Engine;
    friend class ObjectTable;
    Handle m_handle;
    bool m_destroyed = false;
};

/// The engine's slot table. One per Engine; the current engine's table resolves every Ref.
/// Each table starts its generations at a base of its own, so a handle kept from an engine that is
/// gone (a static Ref in a test, say) does not resolve to an unrelated object of the next engine.
class ObjectTable {
public:
    ObjectTable();

    Handle Add(Object& object);
    /// The live object behind the handle, or nullptr when it is none, destroyed or freed.
    Object* Resolve(Handle handle) const {
        if (handle.generation == 0 || handle.index >= m_slots.size()) return nullptr;
        const Slot& slot = m_slots[handle.index];
        return (slot.generation == handle.generation && slot.alive) ? slot.object : nullptr;
    }
    /// Asks for the slot Resolve(handle) will read (see Prefetch.h).
    void PrefetchSlot(Handle handle) const {
        if (handle.index < m_slots.size()) Prefetch(&m_slots[handle.index]);
    }
    void MarkDead(Handle handle);
    /// Frees the slot for reuse; its generation moves on.
    void Release(Handle handle);
    std::size_t LiveCount() const { return m_live; }
    /// Room for `live` live objects: adding up to that many allocates nothing.
    void Reserve(std::size_t live);

    /// The table of the engine that exists now (nullptr when none does).
    static ObjectTable* Current() { return s_current; }
    static void SetCurrent(ObjectTable* table) { s_current = table; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> m_slots{Slot{}};  // slot 0 is never used, so {0,0} and {0,1} are both "none"
    std::vector<std::uint32_t> m_free;
    std::uint32_t m_firstGeneration = 1;
    std::size_t m_live = 0;
    static inline ObjectTable* s_current = nullptr;
};

/// Readable C++ type name ("tarnhold::Tower"), for logs and auto-created objects.
std::string DemangledName(const std::type_info& type);
template <class T>
std::string TypeName() { return DemangledName(typeid(T)); }

}  // namespace platform
