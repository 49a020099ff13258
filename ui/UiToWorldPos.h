#pragma once
// UiToWorldPos: pins the interface element on its object (a RectTransform) over a point of the
// world, the position of `placementPosition` plus `offset`, each time the component is enabled.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace platform {
class Camera;
}

namespace tarnhold {

class UiToWorldPos final : public platform::Component {
public:
    platform::Ref<platform::GameObject> placementPosition;
    glm::vec3 offset{0.0f};

    void SetPlacementTransform(platform::GameObject& target) { placementPosition = target; }
    /// Takes the main camera when none is set yet.
    void SetCamera(platform::Camera& camera);

    /// Moves the element now (OnEnable does this).
    void Place();

    void OnEnable() override;

private:
    platform::Ref<platform::Camera> _mainCamera;
};

}  // namespace tarnhold
