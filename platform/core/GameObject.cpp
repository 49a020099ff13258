/*
 * Keeps a game object's own state (name, layer, active flag, scene, components) and passes changes
 * that affect other objects to the current engine. Creation, activation, reparenting and attaching
 * all store the new state first and then call Engine, so an Engine must exist.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name), nullptr); }

GameObject& GameObject::Create(std::string name, Transform& parent) {
    return Engine::Current().CreateObject(std::move(name), &parent);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayer: layer {} of '{}' is outside 0..31; kept {}", layer, m_name, m_layer);
        return;
    }
    if (m_layer == layer) return;
    m_layer = layer;
    m_transform.Touch();  // what caches by pose caches by layer too (physics)
}

// Climbs the parent chain on each call and caches nothing, so the cost grows with depth.
bool GameObject::IsActiveInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->GetParent())
        if (!t->GetGameObject().m_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Must be read before the flag flips, since the engine needs the old state to compare with the
    // new.
    const bool was = IsActiveInHierarchy();
    m_activeSelf = active;
    Engine::Current().OnActiveChanged(*this, was);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    // An object that becomes a root has no parent to copy from and keeps its scene.
    if (Transform* parent = m_transform.GetParent()) SetSceneRecursive(parent->GetGameObject().m_scene);
    Engine::Current().OnActiveChanged(*this, wasActiveInHierarchy);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (Transform* child : m_transform.Children()) child->GetGameObject().SetSceneRecursive(scene);
}

Scene* GameObject::GetScene() const { return m_scene; }

void GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t overrides) {
    Component& c = *component;
    if (!IsAlive()) {
        Log::Error("AddComponent: '{}' is destroyed; the {} is dropped", m_name, DemangledName(typeid(c)));
        return;
    }
    // The owner is set before the engine hears of the component, because Component::GetComponent
    // dereferences m_owner.
    c.m_owner = this;
    c.m_overrides = overrides;
    m_components.push_back(std::move(component));
    Engine::Current().OnComponentAttached(c);
}

bool GameObject::SendMessage(std::string_view operation) {
    bool any = false;
    // Index loop: an operation may add components to this object.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // Refers to the component itself, not the vector's element, so it stays valid if the
        // operation makes the vector grow.
        Component& c = *m_components[i];
        if (!c.IsAlive() || !c.HasOperation(operation)) continue;
        any = true;
        c.CallOperation(operation);
    }
    return any;
}

}  // namespace platform
