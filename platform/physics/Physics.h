#pragma once
// Physics queries on the current engine's PhysicsWorld.
//
//   RaycastHit hit;
//   if (Physics::Raycast(ray.origin, ray.direction, hit)) Pick(hit.GetGameObject());
//
//   std::array<Collider*, 100> found;
//   int n = Physics::OverlapSphereNonAlloc(position, 5.0f, found, targetLayers, QueryTriggerInteraction::Collide);
//
// Without an engine or without a PhysicsWorld service every query finds nothing.
// The pointers handed out stay valid until the end of the frame at least (objects are freed then);
// keep a Ref<Collider> to hold one longer.

#include "platform/physics/LayerMask.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <span>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< what PhysicsWorld::QueriesHitTriggers() says (true unless changed)
    Ignore,     ///< triggers are never reported
    Collide,    ///< triggers are reported like any collider
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};   ///< world position where the ray touches the collider's surface
    glm::vec3 normal{0.0f};  ///< surface normal there, unit length
    float distance = 0.0f;   ///< metres from the ray's origin to `point`

    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
};

class Physics {
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    /// The layer that ray casts skip unless their mask names it.
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// First collider along the ray within `maxDistance` metres (infinity: no limit) on the layers
    /// in `layerMask`. `direction` need not be unit length; a zero or non-finite ray finds nothing.
    /// A ray starting inside a collider does not hit that collider.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The same, when only whether something is there matters.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Colliders touching the sphere, written into `results`; those beyond its size are dropped.
    /// Returns how many were written. Radius in metres; a negative or non-finite one finds nothing.
    /// The order follows the overlap grid and is stable between identical calls, nothing more.
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                     std::uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching the box of the given half-extents (metres) and orientation.
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                  std::span<Collider*> results, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                  std::uint32_t layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// World gravity in m/s² ((0, -9.81, 0) by default; zero without a PhysicsWorld).
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    /// Makes the next query read every collider's transform again. Queries already do so once per
    /// engine phase (frame start, each physics step, after Update, after LateUpdate); call this
    /// when code moves objects and queries them within the same callback.
    static void SyncTransforms();
};

}  // namespace platform
