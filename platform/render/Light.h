#pragma once
// The scene's directional light: it shines along its transform's +Z. The renderer uses the first
// enabled light; without one the scene gets a soft default from above.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};  ///< linear RGB
    float intensity = 1.0f;               ///< multiplies color, 0..8
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};  ///< light every surface gets regardless of facing

    /// The first enabled light, or nullptr.
    static Light* Main();

    /// World direction the light travels in (unit).
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
