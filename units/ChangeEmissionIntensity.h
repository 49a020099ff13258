#pragma once
// ChangeEmissionIntensity: a fixed glow on one renderer, written once before the first frame as
// "_EmissionColor" = color x intensity (all four channels) in an override block.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <glm/glm.hpp>

#include <optional>

namespace platform {
class Renderer;
}

namespace tarnhold {

class ChangeEmissionIntensity final : public platform::Component {
public:
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    /// The renderer on this object when not set.
    platform::Ref<platform::Renderer> rend;

    void SetEmissionIntensity();

    void Start() override;

private:
    std::optional<platform::MaterialPropertyBlock> _propertyBlock;
};

}  // namespace tarnhold
