#pragma once
// Outline effect: while enabled (Component::SetEnabled), every mesh renderer on this object and its
// children gets a solid rim `width` pixels wide around its silhouette, drawn over the scene behind
// it and hidden by what stands in front. Towers switch it on while dragged.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstddef>

namespace platform {

class Outline : public Component {
public:
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    float width = 4.0f;  ///< screen pixels whatever the render scale, 0..32

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    std::size_t m_registrySlot = SIZE_MAX;
};

}  // namespace platform
