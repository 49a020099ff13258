#pragma once
// What the navigation tests share: the frame they step by, and the wall across their test field.

#include <glm/glm.hpp>

#include <cmath>

namespace navigation_testing {

/// One frame at 60 frames a second.
inline constexpr float kFrame = 1.0f / 60.0f;

/// Whether `p` is within `margin` of the 12 m wall, 1 m thick, across the middle of the field.
inline bool InsideWall(const glm::vec3& p, float margin) {
    return std::abs(p.x) < 6.0f + margin && std::abs(p.z) < 0.5f + margin;
}

}  // namespace navigation_testing
