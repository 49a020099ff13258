#pragma once
// SetPlacementPosition: an object that goes back to where it stood at its first frame whenever it
// is disabled. Disabled before its first frame it has no place to return to and stays put.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace tarnhold {

class SetPlacementPosition final : public platform::Component {
public:
    /// World position remembered before the first frame.
    glm::vec3 defaultPosition{0.0f};

    void Start() override;
    void OnDisable() override;

private:
    bool _remembered = false;
};

}  // namespace tarnhold
