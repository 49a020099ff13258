#pragma once
// Ref<T>: a weak, generational reference to a GameObject, a Component or an interface a component
// implements. It reads as absent from the moment its object is destroyed ("a target that was
// destroyed counts as absent at every check"). Game code holds collaborators through Ref and
// checks them; dereferencing an absent Ref throws AbsentRefError, which the engine catches around
// every component callback and logs, so a missing reference is a clear log line, never a crash.

#include "platform/core/Object.h"

#include <stdexcept>
#include <type_traits>

namespace platform {

class AbsentRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void ThrowAbsentRef(const std::type_info& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_handle(HandleOf(object)) {}
    Ref(T& object) : m_handle(HandleOf(&object)) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : m_handle(HandleOf(other.Get())) {}

    /// The object, or nullptr when absent.
    T* Get() const {
        ObjectTable* table = ObjectTable::Current();
        Object* object = table ? table->Resolve(m_handle) : nullptr;
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    /// The object; throws AbsentRefError when absent.
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAbsent() const { return Get() == nullptr; }

    Handle GetHandle() const { return m_handle; }
    void Reset() { m_handle = {}; }

    /// Same handle (two absent refs to different dead objects differ; a null Ref equals nullptr).
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_handle == b.m_handle; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* object = Get();
        if (!object) ThrowAbsentRef(typeid(T));
        return *object;
    }
    static Handle HandleOf(const T* object) {
        if (!object) return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(object)->GetHandle();
        } else {
            const Object* base = dynamic_cast<const Object*>(object);
            return base ? base->GetHandle() : Handle{};
        }
    }

    Handle m_handle;
};

}  // namespace platform
