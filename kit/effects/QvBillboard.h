#pragma once
// A sprite or label in the world that always faces the camera.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

#include <glm/glm.hpp>

namespace Quorvel::Effects {

/// Keeps its object turned toward the camera's view, `_offset` in camera space (default: straight
/// back at the camera), up along its own up.
class QvBillboard : public platform::Component {
public:
    glm::vec3 _offset{0.0f, 0.0f, -1.0f};

    void Awake() override;
    void Update() override;

private:
    platform::Ref<platform::Camera> _mainCamera;
};

}  // namespace Quorvel::Effects
