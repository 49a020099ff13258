#pragma once
// World-space collision shapes and exact overlap tests between them.
//
// The overlap grid hands candidates to these tests; Bullet never sees them. Touching counts as
// overlapping everywhere (distance <= sum of radii), so a unit standing exactly at the edge of a
// search radius is found.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

/// Whether every component is a number (no NaN, no infinity), as physics needs of a position or size.
bool Finite(const glm::vec3& v);

/// Axis-aligned box in world space.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y &&
               max.y >= other.min.y && min.z <= other.max.z && max.z >= other.min.z;
    }
    bool IsFinite() const;
};

enum class ShapeKind { Sphere, Box, Capsule };

/// A collider's shape placed in the world: scale already applied.
struct WorldShape {
    // Laid out so that a sphere test reads only the first 32 bytes.
    ShapeKind kind = ShapeKind::Sphere;
    /// Sphere and capsule radius (>= 0).
    float radius = 0.0f;
    glm::vec3 center{0.0f};
    /// Box: half the size along each local axis (>= 0).
    glm::vec3 halfExtents{0.0f};
    /// Box: world directions of the local x, y and z axes (unit length).
    glm::mat3 axes{1.0f};
    /// Capsule: end points of the inner segment (equal for a capsule that is all caps).
    glm::vec3 segmentA{0.0f};
    glm::vec3 segmentB{0.0f};

    static WorldShape Sphere(const glm::vec3& center, float radius);
    static WorldShape Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation);
    static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);

    Aabb Bounds() const;
    bool IsFinite() const;
};

/// True when the two shapes touch or intersect.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

/// Closest point of the segment [a, b] to p.
glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

}  // namespace platform
