/*
 * Projects the followed object's world position, plus an offset, through the main camera each late
 * update and moves its own interface rect there.
 */
#include "sample/play/ScreenFollower.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace sample {

void ScreenFollower::LateUpdate() {
    platform::Camera* camera = platform::Camera::Main();
    auto* rect = GetGameObject().GetComponent<platform::RectTransform>();
    // Without a camera, rect or followed object the element keeps its last place.
    if (!camera || !rect || !followed) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(followed->GetTransform().GetPosition() + offset);
    rect->SetScreenPosition({screen.x, screen.y});
}

}  // namespace sample
