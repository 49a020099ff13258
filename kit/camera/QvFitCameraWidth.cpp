/*
 * Recomputes the vertical field of view of the camera on the same object every frame, so a changed
 * screen shape shows at the next Update.
 */
#include "kit/camera/QvFitCameraWidth.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace Quorvel::Camera {

float FittedFieldOfView(float referenceFieldOfView, float referenceAspect, float aspect) {
    const float reference = std::clamp(referenceFieldOfView, 1.0f, 179.0f);
    // A screen with no size yet (or a broken reference) keeps the reference view.
    if (!(aspect > 0.0f) || !(referenceAspect > 0.0f) || aspect >= referenceAspect) return reference;
    // Half the width seen at distance 1: for 50 degrees at 9:16, tan(25°) * 0.5625 is about 0.262;
    // at 9:19.5 this gives 2 * atan(0.262 / 0.4615), about 59.2 degrees.
    const float halfWidth = std::tan(glm::radians(reference) * 0.5f) * referenceAspect;
    return std::clamp(glm::degrees(2.0f * std::atan(halfWidth / aspect)), 1.0f, 179.0f);
}

void QvFitCameraWidth::Update() {
    if (auto* camera = GetGameObject().GetComponent<platform::Camera>())
        camera->fieldOfView = FittedFieldOfView(referenceFieldOfView, referenceAspect, camera->Aspect());
}

}  // namespace Quorvel::Camera
