#pragma once
// Small builders the kit's tests share: interface buttons of any framework button class, and
// panels on objects of their own.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

#include <string>

namespace kit_testing {

/// One frame at 60 frames a second.
inline constexpr float kFrame = 1.0f / 60.0f;

/// Builds the way a scene does: Awake and OnEnable of everything created inside come once the
/// block closes, after its fields are set.
class SceneBuild {
public:
    SceneBuild() { platform::Engine::Current().BeginBuild(); }
    ~SceneBuild() { platform::Engine::Current().EndBuild(); }
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
};

/// An object with an interface button and a framework button of class T on it.
template <class T>
T& MakeButton(const std::string& name, platform::Transform* parent = nullptr) {
    platform::GameObject& go = parent ? platform::GameObject::Create(name, *parent) : platform::GameObject::Create(name);
    go.AddComponent<platform::Button>();
    return go.AddComponent<T>();
}

/// Presses the button the way a player's tap does: through the interface button's click.
template <class T>
bool Press(T& button) {
    return button.GetGameObject().template GetComponent<platform::Button>()->Click();
}

template <class T>
T& MakeOn(const std::string& name, platform::Transform* parent = nullptr) {
    platform::GameObject& go = parent ? platform::GameObject::Create(name, *parent) : platform::GameObject::Create(name);
    return go.AddComponent<T>();
}

}  // namespace kit_testing
