/*
 * Scrolls and stacks the quest rows afresh in each LateUpdate: the drag changes the scroll, the
 * scroll is clamped to the live rows, and then each row is placed from it. Rows added or removed
 * therefore need no notice to the list.
 */
#include "content/QuestList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace tarnhold::content {

void QuestList::OnEnable() {
    // A panel opened again starts at its first row.
    _scroll = 0.0f;
    _dragging = false;
}

void QuestList::LateUpdate() {
    auto* list = GetComponent<platform::RectTransform>();
    if (!list) return;
    const platform::UiPlacement placement = list->GetPlacement();
    // The raw pointer: the interface claims every press on the panel from world code, and this
    // list is interface code.
    const platform::InputService* input = platform::Input::Service();
    if (!input) return;
    const glm::vec2 pointer = platform::Input::MousePosition();
    // Only the press must fall inside the list; the drag then goes on outside it until the button
    // is released.
    if (input->RawMouseButtonDown(0) && placement.ScreenRect().Contains(pointer)) {
        _dragging = true;
        _lastPointer = pointer;
    }
    if (!input->RawMouseButton(0)) _dragging = false;
    if (_dragging) {
        // Turns screen distance into canvas units: 50 pixels at a scale of 0.5 move the rows by
        // 100.
        const float scale = placement.scale.y > 0.0f ? placement.scale.y : 1.0f;
        _scroll -= (pointer.y - _lastPointer.y) / scale;
        _lastPointer = pointer;
    }

    int count = 0;
    for (platform::Transform* child : GetTransform().Children())
        if (child->GetGameObject().IsAlive()) ++count;
    const float total = static_cast<float>(count) * (rowHeight + spacing);
    const float visible = placement.rect.Size().y;
    // Five rows of 270 in a view of 1000 scroll by at most 350; a list that fits stays at 0.
    _scroll = std::clamp(_scroll, 0.0f, std::max(0.0f, total - visible));

    int index = 0;
    for (platform::Transform* child : GetTransform().Children()) {
        if (!child->GetGameObject().IsAlive()) continue;
        if (auto* row = child->GetGameObject().GetComponent<platform::RectTransform>())
            row->SetAnchoredPosition({0.0f, static_cast<float>(index) * (rowHeight + spacing) - _scroll});
        // Counts live rows only, so a destroyed one leaves no gap.
        ++index;
    }
}

}  // namespace tarnhold::content
