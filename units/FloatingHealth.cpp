/*
 * Callers push new amounts in through UpdateStats, which sets the fill at once, while Update
 * recomputes the anchor's place on the canvas each frame and eases the bar toward it. When
 * TargetPosition returns false, the bar stays where it last was.
 */
#include "units/FloatingHealth.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

namespace tarnhold {

void FloatingHealth::SetPlacementTransform(platform::GameObject* placement) { placementPosition = placement; }

void FloatingHealth::UpdateStats(int currentAmount, int totalAmount) {
    platform::UiImage* filler = fillerImage.Get();
    if (!filler) return;
    // A tower built without health would divide by zero; it shows an empty bar instead.
    const float fill = totalAmount > 0 ? static_cast<float>(currentAmount) / static_cast<float>(totalAmount) : 0.0f;
    filler->SetFillAmount(fill);
}

void FloatingHealth::Start() { _mainCamera = platform::Camera::Main(); }

bool FloatingHealth::TargetPosition(glm::vec3& out) const {
    const platform::Camera* camera = _mainCamera.Get();
    const platform::GameObject* anchor = placementPosition.Get();
    if (!camera || !anchor) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(anchor->GetTransform().GetPosition());
    // Projecting a point behind the camera still yields an x and y, so without this test the bar
    // would chase a false spot.
    if (screen.z <= 0.0f) return false;
    float scale = 1.0f;
    if (const platform::Canvas* canvas = GetGameObject().GetComponentInParent<platform::Canvas>()) scale = canvas->ScaleFactor();
    if (scale <= 0.0f) scale = 1.0f;
    out = glm::vec3(screen.x / scale, screen.y / scale, 0.0f);
    return true;
}

void FloatingHealth::Update() {
    glm::vec3 target;
    if (!TargetPosition(target)) return;
    platform::Transform& transform = GetTransform();
    const glm::vec3 current = transform.GetLocalPosition();
    // At speed 5, a 0.02 s frame covers a tenth of the gap; from 0.2 s upward the step is 1 and
    // the bar lands on the target.
    const float step = std::clamp(movementSpeed * platform::Time::DeltaTime(), 0.0f, 1.0f);
    transform.SetLocalPosition(current + (target - current) * step);
}

}  // namespace tarnhold
