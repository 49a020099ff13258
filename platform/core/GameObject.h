#pragma once
// GameObject: a named thing in a scene with a transform, a tag, a physics layer, an active flag and
// components. Create objects with GameObject::Create or Instantiate (Templates.h); destroy them with
// Destroy (Engine.h). Objects and components are owned by the engine; hold them through Ref.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectHeap.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Scene;

namespace detail {
enum OverrideBits : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kPrefetchFor = 8 };
template <class T>
constexpr std::uint8_t OverrideMask() {
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::PrefetchFor), void (Component::*)(FrameCall) const>)
        mask |= kPrefetchFor;
    return mask;
}
}  // namespace detail

class GameObject final : public Object {
public:
    /// A new, active object at the world origin in the scene being built, else the active scene.
    static GameObject& Create(std::string name = "GameObject");
    /// The same, as a child of `parent` (local pose at identity).
    static GameObject& Create(std::string name, Transform& parent);

    ~GameObject() override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// Physics layer, 0 to 31 (layer 2 is ignored by ray casts by default). Default 0.
    int GetLayer() const { return m_layer; }
    /// Out-of-range layers are refused with a log line.
    void SetLayer(int layer);

    bool IsActiveSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active.
    bool IsActiveInHierarchy() const;
    /// Activating calls Awake (first time) and OnEnable on enabled components below; deactivating
    /// calls OnDisable and ends the routines of every component that leaves the active hierarchy.
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    /// The scene this object belongs to (the scene of its root).
    Scene* GetScene() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component), detail::OverrideMask<T>());
        return ref;
    }

    /// First component of type T (or derived from it, or implementing interface T); nullptr if none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponentInChildren<T>(includeInactive, [&](T& t) { out.push_back(&t); });
        return out;
    }
    /// The same walk without a list: `visit(T&)` for each live component of type T.
    template <class T, class F>
    void ForEachComponentInChildren(bool includeInactive, F&& visit) const {
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            for (const auto& c : o.m_components)
                if (c->IsAlive())
                    if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
            return true;
        });
    }
    /// This object first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->GetParent())
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }

    std::span<const std::unique_ptr<Component>> Components() const { return m_components; }

    /// Calls the named operation on every component of this object that has it; false if none had.
    bool SendMessage(std::string_view operation);

    /// Explicit constructor access for the engine only; use Create.
    struct Key { private: friend class Engine; Key() = default; };
    GameObject(Key, std::string name) : GameObject(std::move(name)) {}

private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name);
    void OnParentChanged(bool wasActiveInHierarchy);
    void SetSceneRecursive(Scene* scene);
    void AttachComponent(std::unique_ptr<Component> component, std::uint8_t overrides);
    template <class F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const {
        if (!includeInactive && !IsActiveInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (Transform* child : m_transform.Children())
            if (!child->GetGameObject().VisitHierarchy(includeInactive, visit)) return false;
        return true;
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    Scene* m_scene = nullptr;
    std::uint32_t m_engineSlot = 0;  // index in the engine's object list
    Transform m_transform{*this};
    PoolVector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::GetComponent() const { return m_owner->GetComponent<T>(); }

}  // namespace platform
