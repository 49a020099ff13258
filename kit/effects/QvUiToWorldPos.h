#pragma once
// Pins an interface element over a point of the world each time it is shown: the screen point of
// `placementPosition` + `offset` through the main camera. It does not follow afterwards.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

#include <glm/glm.hpp>

namespace Quorvel::Effects {

class QvUiToWorldPos : public platform::Component {
public:
    platform::Ref<platform::GameObject> placementPosition;  ///< the world point's object
    glm::vec3 offset{0.0f};                                 ///< metres, world space

    void OnEnable() override;
    void SetPlacementTransform(platform::Ref<platform::GameObject> placementTransform);

private:
    platform::Ref<platform::Camera> _mainCamera;
};

}  // namespace Quorvel::Effects
