#pragma once
// Button: calls its click listeners when the player presses and releases the pointer on it.
//
// A click is a primary press that lands on the button (or on a graphic inside it) and a release
// over the same button, both while it is interactable. Hit testing (UiSystem) only ever reaches
// the top-most raycast target under the pointer: a button covered by another graphic gets
// nothing. A button that is not interactable still catches the pointer through its graphics, so
// a greyed-out button never lets a tap through to a button or tower beneath it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Button : public Component {
public:
    using ListenerId = std::uint32_t;

    /// A new button on `rect`'s object with its face: an image of `face` tinted by `colour`
    /// (UiImage::AddTo), the graphic that shows the pressed and disabled looks.
    static Button& AddWithFace(RectTransform& rect, Sprite face, glm::vec4 colour = glm::vec4(1.0f));

    /// Adds a click listener; the id removes it again. Listeners run in the order added.
    ListenerId AddListener(std::function<void()> listener);
    /// False when no listener has that id (removed already, or never added).
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return m_listeners.size(); }

    /// Default true.
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    /// Interactable itself, enabled, active, and no CanvasGroup above says otherwise.
    bool IsInteractableInHierarchy() const;

    /// Calls the listeners once, as a completed click would; does nothing (and returns false)
    /// when the button is not interactable in its hierarchy. A listener that throws is logged and
    /// the others still run. Listeners may add or remove listeners (changes apply to later clicks,
    /// except that a listener removed before its turn is skipped).
    bool Click();

    /// The graphic that shows the pressed and disabled looks; default: the Graphic on this object.
    Graphic* GetTargetGraphic() const;
    void SetTargetGraphic(Ref<Graphic> graphic) { m_targetGraphic = graphic; }
    /// Multiplied onto the target graphic's colour: normal, while pressed, while not interactable.
    /// Defaults: white, (0.78, 0.78, 0.78, 1), (0.78, 0.78, 0.78, 0.5).
    glm::vec4 GetNormalColour() const { return m_normalColour; }
    void SetNormalColour(glm::vec4 c) { m_normalColour = c; }
    glm::vec4 GetPressedColour() const { return m_pressedColour; }
    void SetPressedColour(glm::vec4 c) { m_pressedColour = c; }
    glm::vec4 GetDisabledColour() const { return m_disabledColour; }
    void SetDisabledColour(glm::vec4 c) { m_disabledColour = c; }
    /// The tint that applies now.
    glm::vec4 CurrentTint() const;

    /// True between a press on this button and the release (set by UiSystem).
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }

    void OnDisable() override { m_pressed = false; }

private:
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<Listener> m_listeners;
    ListenerId m_nextId = 1;
    bool m_interactable = true;
    bool m_pressed = false;
    Ref<Graphic> m_targetGraphic;
    glm::vec4 m_normalColour{1.0f};
    glm::vec4 m_pressedColour{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 m_disabledColour{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace platform
