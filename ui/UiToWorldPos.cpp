/*
 * Projects a world point through the camera and writes the result to the RectTransform once per
 * call, so a later camera or target move shows only after another Place or enable.
 */
#include "ui/UiToWorldPos.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace tarnhold {

void UiToWorldPos::SetCamera(platform::Camera& camera) { _mainCamera = camera; }

void UiToWorldPos::OnEnable() { Place(); }

void UiToWorldPos::Place() {
    // Looked up only while the reference is empty, so a camera given through SetCamera beforehand
    // is kept.
    if (!_mainCamera) _mainCamera = platform::Camera::Main();
    platform::Camera* camera = _mainCamera.Get();
    platform::GameObject* target = placementPosition.Get();
    auto* rect = GetComponent<platform::RectTransform>();
    if (!camera || !target || !rect) {
        platform::Log::Error("{}: {} is missing, so the element was not placed", Describe(),
                             !camera ? "a main camera" : !target ? "'placementPosition'" : "a RectTransform");
        return;
    }
    // The offset is added before projection, so it counts in world units along world axes, not
    // pixels.
    const glm::vec3 screen = camera->WorldToScreenPoint(target->GetTransform().GetPosition() + offset);
    rect->SetScreenPosition({screen.x, screen.y});
}

}  // namespace tarnhold
