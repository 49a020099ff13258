#pragma once
// Small helpers the interface components share: switching referenced objects with a clear log
// line when the scene left a reference empty, wiring a component's click operation to its Button,
// and the purse arithmetic that must never wrap around.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

#include <functional>
#include <string_view>

namespace platform {
class AudioSource;
}

namespace tarnhold {

class GameManager;
class GameplayEvents;

namespace uisupport {

/// Shows or hides `object`; an empty reference is logged with `owner` and `field` and skipped, so
/// one missing panel never stops the handlers that run after it in the same notification.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active, const platform::Component& owner,
               std::string_view field);

/// The hub, or nullptr with a log line naming `owner` and what it wanted to raise.
GameplayEvents* Hub(const platform::Component& owner, std::string_view what);

/// The registered game controller, or nullptr with a log line naming `owner` and `what`.
GameManager* Controller(const platform::Component& owner, std::string_view what);

/// The registered controller, else any controller in the scene: the stored accessors reached
/// through an instance read nothing but the store, and components that start before the controller
/// registers itself still need them. Nullptr with a log line when the scene has none.
GameManager* AnyController(const platform::Component& owner, std::string_view what);

/// Makes `button` call `operation` of `target` on every click. The listener holds a weak reference
/// to the target, so a click after the target is gone does nothing. Nothing happens when `button`
/// is null.
template <class T>
void Listen(platform::Button* button, T& target, void (T::*operation)()) {
    if (!button) return;
    button->AddListener([self = platform::Ref<T>(target), operation] {
        if (T* t = self.Get()) (t->*operation)();
    });
}

/// Binds `operation` under `name` on `target`, for clip events, SendMessage and automation.
template <class T>
void Bind(T& target, std::string_view name, void (T::*operation)()) {
    target.BindOperation(std::string(name), [t = &target, operation] { (t->*operation)(); });
}

/// Adds `amount` to the stored purse ("Storage Cash"), saturating.
void AddToStorageCash(int amount);

/// GameManager::Home() on the registered controller (logged when there is none): after the
/// reward screen, the next level.
void GoHome(const platform::Component& owner);

/// Plays the click sound when a source is set; a missing source is not an error (buttons without
/// sound exist), so nothing is logged.
void PlayClick(const platform::Ref<platform::AudioSource>& source);

}  // namespace uisupport
}  // namespace tarnhold
