#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <exception>

namespace platform {

Button& Button::AddWithFace(RectTransform& rect, Sprite face, glm::vec4 colour) {
    UiImage& image = UiImage::AddTo(rect, std::move(face), colour);
    Button& button = rect.GetGameObject().AddComponent<Button>();
    button.SetTargetGraphic(image);
    return button;
}

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    const ListenerId id = m_nextId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

bool Button::RemoveListener(ListenerId id) {
    const auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const Listener& l) { return l.id == id; });
    if (it == m_listeners.end()) return false;
    m_listeners.erase(it);
    return true;
}

void Button::RemoveAllListeners() { m_listeners.clear(); }

bool Button::IsInteractableInHierarchy() const {
    if (!m_interactable || !IsAlive() || !IsActiveAndEnabled()) return false;
    for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
        for (const CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>())
            if (group->IsEnabled() && !group->IsInteractable()) return false;
    }
    return true;
}

bool Button::Click() {
    if (!IsInteractableInHierarchy()) return false;
    // Listeners sit in the order of their ids, so the walk goes by id rather than by position and
    // needs no copy of the list: one removed before its turn is skipped, one added during the
    // click (an id from `limit` on) waits for the next click, and a click allocates nothing.
    const ListenerId limit = m_nextId;
    ListenerId last = 0;
    while (true) {
        const auto it = std::upper_bound(m_listeners.begin(), m_listeners.end(), last,
                                         [](ListenerId id, const Listener& l) { return id < l.id; });
        if (it == m_listeners.end() || it->id >= limit) break;
        last = it->id;
        std::function<void()> fn = it->fn;  // the listener may remove itself while it runs
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            Log::Error("Button '{}': a click listener threw: {}", GetGameObject().GetName(), e.what());
        } catch (...) {
            Log::Error("Button '{}': a click listener threw an unknown exception", GetGameObject().GetName());
        }
        if (!IsAlive()) break;  // a listener destroyed the button
    }
    return true;
}

Graphic* Button::GetTargetGraphic() const {
    if (Graphic* g = m_targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

glm::vec4 Button::CurrentTint() const {
    if (!IsInteractableInHierarchy()) return m_disabledColour;
    return m_pressed ? m_pressedColour : m_normalColour;
}

}  // namespace platform
