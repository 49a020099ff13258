// Interface-to-world placement, billboards and the spacer.

#include "kit/effects/QvBillboard.h"
#include "kit/effects/QvSpacer.h"
#include "kit/effects/QvUiToWorldPos.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Quorvel::Effects {

// Just stores the target; the element moves at its next OnEnable.
void QvUiToWorldPos::SetPlacementTransform(platform::Ref<platform::GameObject> placementTransform) {
    placementPosition = placementTransform;
}

void QvUiToWorldPos::OnEnable() {
    if (!_mainCamera) _mainCamera = platform::Camera::Main();
    platform::Camera* camera = _mainCamera.Get();
    platform::GameObject* placement = placementPosition.Get();
    // Without a camera or a target the element stays where it was.
    if (!camera || !placement) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(placement->GetTransform().GetPosition() + offset);
    if (auto* rect = GetComponent<platform::RectTransform>()) rect->SetScreenPosition({screen.x, screen.y});
    else GetTransform().SetPosition(screen);
}

void QvBillboard::Awake() { _mainCamera = platform::Camera::Main(); }

void QvBillboard::Update() {
    platform::Camera* camera = _mainCamera.Get();
    if (!camera) return;
    platform::Transform& own = GetTransform();
    // The look target is the object's own position plus the offset turned by the camera's
    // rotation. The camera's position plays no part, so billboards with equal offsets look in the
    // same direction wherever they stand.
    own.LookAt(own.GetPosition() + camera->GetTransform().GetRotation() * _offset, own.GetRotation() * glm::vec3(0, 1, 0));
}

void QvSpacer::Execute() {
    const std::span<platform::Transform* const> children = GetTransform().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // With space 2 and x alone chosen, the third child (i = 2) goes to (4, 0, 0); with x and y
        // chosen it goes to (4, 4, 0).
        const float at = static_cast<float>(i) * space;
        children[i]->SetPosition({x ? at : 0.0f, y ? at : 0.0f, z ? at : 0.0f});
    }
}

}  // namespace Quorvel::Effects
