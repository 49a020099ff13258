#pragma once
// Keeps an interface element over a point of the 3D world (a target's health bar over its head).
// The kit's QvUiToWorldPos places an element once, when it is enabled; a bar over a walking target
// has to follow it every frame, after the target has moved.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace sample {

class ScreenFollower : public platform::Component {
public:
    platform::Ref<platform::GameObject> followed;  ///< the object whose position is followed
    glm::vec3 offset{0.0f};                        ///< world metres added to its position

    void LateUpdate() override;
};

}  // namespace sample
