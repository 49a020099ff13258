#pragma once
// PhysicsWorld: the engine's physics service.
//
//   engine.AddService<PhysicsWorld>();          // before the scene's colliders are enabled
//
// Bullet serves ray casts, rigid bodies and their contacts; a uniform grid over the ground plane
// (SpatialGrid) serves sphere and box overlaps and trigger entries, because overlap queries are
// called hundreds of times per step among thousands of moving units and the grid stays cheap and
// flat there. Both are fed from the same collider poses.
//
// Keeping up with transforms: nothing tells the physics when a transform or a layer changes, so
// both are re-read lazily. Every engine phase (frame start, each physics step, after Update, after
// LateUpdate, frame end) marks them stale; the first overlap query, ray cast or step after that
// reads every collider's transform change stamp once, reads the layer and computes the shape again
// only for those whose stamp moved on (a new layer moves it on too), and updates the grid (Bullet's
// copies are moved only when a ray cast or a step needs them). Queries therefore see objects as they were before the
// phase's first query. Code that moves objects or changes their layer and then queries them within
// one callback calls Physics::SyncTransforms() in between. Enabling, disabling, destroying and
// resizing colliders and switching their trigger flag take effect at once.
//
// Physics step, after every component's FixedUpdate: bodies pick up teleports and kinematic
// targets, Bullet advances by the fixed step, positions and rotations are written back, then
// trigger entries are found and delivered (OnTriggerEnter on every enabled component of both
// objects, through Engine::SafeCall).

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class Collider;
class Rigidbody;

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s²
    /// Cell edge of the overlap grid in metres; about the usual query radius works best.
    float overlapCellSize = 5.0f;
    /// What QueryTriggerInteraction::UseGlobal means.
    bool queriesHitTriggers = true;
};

class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    /// Colliders and bodies still in the world leave it (they stay on their objects, inert).
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    /// See Physics.h for the meaning of the arguments.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers);
    int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers);
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                   std::span<Collider*> results, std::uint32_t layerMask, QueryTriggerInteraction triggers);
    /// Marks every collider's pose stale; the next query reads the transforms again.
    void SyncTransforms();

    std::size_t ColliderCount() const;
    /// Room for `colliders` colliders in the world's own lists and its grid: adding up to that many
    /// (a battle's units) allocates none of them. Never gives room back.
    void ReserveColliders(std::size_t colliders);
    std::size_t RigidbodyCount() const;

    // Engine hooks.
    void OnFrameStart() override;
    void OnFixedStep(float fixedDeltaTime) override;
    void OnUpdate(float deltaTime) override;
    void OnLateUpdate() override;
    void OnFrameEnd() override;

private:
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodySettingsChanged(Rigidbody& body);
    glm::vec3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, const glm::vec3& velocity, bool angular);
    void AddBodyForce(Rigidbody& body, const glm::vec3& force, ForceMode mode, bool torque);

    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace platform
