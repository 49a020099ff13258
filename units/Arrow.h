#pragma once
// Arrow: a homing projectile fired by a ranged unit (ArrowSpawner). It flies along its own forward
// axis, turning toward its one assigned target, a unit or a tower, every frame, and hands the
// attacker's damage to that target when its flight ends, whatever it touched. The flight ends when
// the hit volume touches something, when (box mode) a collider on the target layers enters the
// arrow's trigger, or when more than `destroyAfter` seconds have passed.
//
// Lifecycle:
//   Start        schedules EnableTrail after activateTrailAfter seconds
//   Update       moves, then turns toward the target while it exists
//   FixedUpdate  time-out, then the hit volume (box on all layers, or sphere on the target layers
//                with triggers), at most 10 colliders read
//   OnDisable    cancels every scheduled call
//
// A target destroyed during the flight leaves the arrow flying straight on; it then damages
// nothing. A target that died but still exists receives the damage and ignores it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class Collider;
class TrailRenderer;
}  // namespace platform

namespace tarnhold {

class Agent;
class Tower;

class Arrow final : public platform::Component {
public:
    /// Colliders read by one hit test.
    static constexpr int kHitCapacity = 10;

    /// Radius of the hit sphere, metres.
    float radius = 0.2f;
    /// Half-extents of the hit box, metres.
    glm::vec3 boxSize{0.2f, 1.0f, 1.0f};
    /// Centre of the hit volume relative to the arrow's position, in world axes.
    glm::vec3 offset{0.0f, 0.0f, 0.65f};
    /// Seconds of flight after which the arrow ends.
    float destroyAfter = 2.0f;
    /// Forward speed, metres per second.
    float speed = 5.0f;
    platform::Ref<platform::TrailRenderer> trailRenderer;
    /// Target layers for which the red trail is used.
    platform::LayerMask agentRedTarget;
    /// True: hit box on all layers. False: hit sphere on the target layers.
    bool boxCollision = false;
    /// Seconds after creation at which the trail is switched on.
    float activateTrailAfter = 0.0f;
    /// True: the arrow also pitches toward the target. False: it stays level.
    bool useYRot = false;

    // --- Read-only values ---
    platform::LayerMask Layers() const { return _layers; }
    float TimePassed() const { return _timePassed; }
    int GetDamage() const { return _damage; }
    Agent* TargetedAgent() const;
    Tower* TargetedTower() const;
    /// The flight has ended (the damage was handed over and the object is going).
    bool HasEnded() const { return _ended; }

    /// The attacker's target layers; picks the red trail when they equal agentRedTarget, else the
    /// blue one (GameManager's trail materials).
    void SetLayer(platform::LayerMask targetLayers);
    void SetTarget(Tower* tower, int damage);
    void SetTarget(Agent* agent, int damage);
    /// Look rotation toward the point: level unless useYRot; identity for a zero direction.
    glm::quat FaceTarget(const glm::vec3& targetPos) const;
    void EnableTrail();
    /// Ends the flight: the assigned target takes the damage, the arrow is destroyed.
    void DestroyMe();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::LayerMask _layers;
    float _timePassed = 0.0f;
    platform::Ref<Agent> _targetedAgent;
    platform::Ref<Tower> _targetedTower;
    int _damage = 0;
    // The time-out, the hit test and a trigger entry can all fall in one physics step; the target
    // must be hurt once.
    bool _ended = false;
};

/// Look rotation of a unit direction (+Z along it, +Y up); identity for a zero direction.
glm::quat LookRotation(const glm::vec3& direction);

/// The own rotation of a part whose parent has the unit rotation `parent`, for the part to stand `t`
/// (0 to 1) of the way from the parent's rotation toward `to` the shortest way round: what
/// slerp(parent, to, t) in the world is, divided by the parent's rotation, up to rounding.
glm::quat TurnWithinParent(const glm::quat& parent, const glm::quat& to, float t);

}  // namespace tarnhold
