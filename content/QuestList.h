#pragma once
// The quest panel's list: stacks the rows the panel makes, top to bottom, and scrolls them when
// the player drags up or down inside the list. Rows above the list slide under the panel's header,
// which is drawn after the list and hides them.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace tarnhold::content {

class QuestList final : public platform::Component {
public:
    /// Canvas units of one row and of the gap below it.
    float rowHeight = 250.0f;
    float spacing = 20.0f;

    /// Canvas units the list is scrolled by (0: the first row at the top).
    float Scroll() const { return _scroll; }
    void OnEnable() override;
    void LateUpdate() override;

private:
    float _scroll = 0.0f;
    bool _dragging = false;
    glm::vec2 _lastPointer{0.0f};
};

}  // namespace tarnhold::content
