#pragma once
// Base classes for components of which one instance is wanted.
//
//   class QvLevelManager : public QvSingleton<QvLevelManager> { ... };      // one per scene
//   class QvGameManager : public QvPersistentSingleton<QvGameManager> { ... };  // one per process
//
//   if (auto* levels = QvLevelManager::Instance()) levels->...;   // may be absent: test it
//   QvGameManager::Instance().Points();                             // created on demand
//
// A derived class that overrides Awake, Start or OnDestroy calls the base version first; the
// singleton's bookkeeping lives there. The remembered instance reads as absent once its object is
// destroyed (a scene unload, an explicit Destroy, the engine going away), so a stale one is never
// handed out. Main thread only; needs a running engine.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <string>

namespace Quorvel::Core {

namespace detail {
/// The live component behind the handle if it is a T, else nullptr.
template <class T>
T* ResolveInstance(platform::Handle handle) {
    platform::ObjectTable* table = platform::ObjectTable::Current();
    platform::Object* object = table ? table->Resolve(handle) : nullptr;
    return dynamic_cast<T*>(object);
}
/// "AutoCreated_" followed by the type's full name, namespaces joined by dots.
std::string AutoCreatedName(const std::string& typeName);
}  // namespace detail

/// Scene-scoped: found on demand among the loaded scenes; the component that most recently woke or
/// started holds the place. Nothing is ever destroyed by it.
template <class T>
class QvSingleton : public platform::Component {
public:
    /// The current instance; when none is remembered, the first active T in the loaded scenes.
    /// nullptr when there is none (also without an engine).
    static T* Instance() {
        T* current = detail::ResolveInstance<T>(instance);
        if (!current) {
            platform::Engine* engine = platform::Engine::TryCurrent();
            current = engine ? engine->FindObjectOfType<T>() : nullptr;
            SetInstance(current);
        }
        return current;
    }

    void Awake() override { Claim(); }
    void Start() override { Claim(); }
    // By handle: while the engine shuts down its table may no longer resolve anything.
    void OnDestroy() override {
        if (instance == GetHandle()) instance = {};
    }

protected:
    static void SetInstance(T* value) { instance = value ? value->GetHandle() : platform::Handle{}; }

private:
    T* Self() { return dynamic_cast<T*>(this); }
    void Claim() {
        T* self = Self();
        if (!self) {
            platform::Log::Error("QvSingleton: {} does not derive from QvSingleton of itself", Describe());
            return;
        }
        SetInstance(self);
    }

    static inline platform::Handle instance;
};

/// Process-wide: created on demand, kept across scene loads. The first instance to wake keeps the
/// place; every later copy (say, the one in a scene that is loaded again) gets its Awake and
/// OnEnable, then destroys its whole object before its first frame.
template <class T>
class QvPersistentSingleton : public platform::Component {
public:
    /// The current instance; when none is remembered, the first active T in the loaded scenes, else
    /// a new object "AutoCreated_<full type name>" carrying a T. Never absent after the call; without
    /// an engine there is nothing to create it in, and the engine's own error is thrown.
    static T& Instance() {
        T* current = detail::ResolveInstance<T>(instance);
        if (!current) {
            current = platform::FindObjectOfType<T>();
            if (!current) {
                platform::GameObject& object = platform::GameObject::Create(detail::AutoCreatedName(platform::TypeName<T>()));
                current = &object.AddComponent<T>();
            }
            instance = current->GetHandle();
            platform::DontDestroyOnLoad(current->GetGameObject());
        }
        return *current;
    }
    /// Whether `component` holds the place now; finds and creates nothing.
    static bool IsInstance(const platform::Component* component) {
        const platform::Component* current = detail::ResolveInstance<T>(instance);
        return component && current == component;
    }

    void Awake() override {
        if (detail::ResolveInstance<T>(instance)) return;
        T* self = Self();
        if (!self) {
            platform::Log::Error("QvPersistentSingleton: {} does not derive from QvPersistentSingleton of itself",
                                 Describe());
            return;
        }
        instance = self->GetHandle();
        platform::DontDestroyOnLoad(GetGameObject());
    }
    void Start() override {
        if (detail::ResolveInstance<T>(instance) != Self()) platform::Destroy(GetGameObject());
    }
    // By handle: while the engine shuts down its table may no longer resolve anything.
    void OnDestroy() override {
        if (instance == GetHandle()) instance = {};
    }

private:
    T* Self() { return dynamic_cast<T*>(this); }

    static inline platform::Handle instance;
};

}  // namespace Quorvel::Core
