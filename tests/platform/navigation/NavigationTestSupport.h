#pragma once
// What the navigation tests share: the frame they step by, and the wall across their test field.

#include "platform/navigation/NavigationWorld.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace navigation_testing {

/// One frame at 60 frames a second.
inline constexpr float kFrame = 1.0f / 60.0f;
/// At 60 frames a second the crowd steps every second frame.
inline constexpr int kFramesPerCrowdStep = 2;
static_assert(kFrame * kFramesPerCrowdStep == platform::NavigationWorld::kCrowdStepInterval);

/// Whether `p` is within `margin` of the 12 m wall, 1 m thick, across the middle of the field (the
/// distance to its footprint, so round its corners as round a body).
inline bool InsideWall(const glm::vec3& p, float margin) {
    const float dx = std::max(std::abs(p.x) - 6.0f, 0.0f), dz = std::max(std::abs(p.z) - 0.5f, 0.0f);
    return dx * dx + dz * dz < margin * margin;
}

/// The test field: a 30 m square of ground with that wall across its middle. Answers the wall.
inline std::uint32_t AddWalledField(platform::NavigationWorld& world) {
    world.AddGroundRectangle({-15, -15}, {15, 15});
    return world.AddBoxObstacle({0, 1, 0}, {6, 1, 0.5f});
}

}  // namespace navigation_testing
