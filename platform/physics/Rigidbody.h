#pragma once
// Rigidbody: lets the PhysicsWorld move an object with gravity, forces and collisions.
//
// The body is simulated in each physics step (after every FixedUpdate) and its object's position and
// rotation are written back then. Its collision shape is made of the non-trigger colliders on its
// object and children (those without a nearer body of their own), placed as they were when they
// last joined, left or changed: children that move against the body later are not followed. A body
// without colliders still falls but touches nothing. Moving the
// object's transform by hand teleports a dynamic body; a kinematic body follows its transform and
// pushes dynamic ones without being pushed.
//
// Settings may be changed at any time, also while the body is outside a world (they apply when it
// joins). Forces added while it is outside a world, or while kinematic, are dropped.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace platform {

class PhysicsWorld;

enum class ForceMode {
    Force,           ///< newtons, over the next physics step (mass matters)
    Acceleration,    ///< m/s², over the next physics step (mass ignored)
    Impulse,         ///< newton-seconds, at once (mass matters)
    VelocityChange,  ///< m/s, at once (mass ignored)
};

enum class CollisionDetectionMode {
    Discrete,    ///< positions checked at the end of each step; fast bodies may pass through thin walls
    Continuous,  ///< the path of a fast body is swept (as a sphere of 0.4 × its smallest size) so that
                 ///< it stops at what it would cross; costs one sweep per fast step
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms, > 0 (values <= 0 or non-finite are refused with a log line). Default 1.
    float GetMass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear drag per second, >= 0: each step the velocity shrinks by drag × step (never reversing).
    /// Default 0.
    float GetDrag() const { return m_drag; }
    void SetDrag(float drag);
    /// The same for the angular velocity. Default 0.05.
    float GetAngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    /// Whether world gravity pulls the body. Default true.
    bool GetUseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    /// Kinematic bodies follow their transform and ignore forces and gravity. Default false.
    bool IsKinematic() const { return m_kinematic; }
    void SetKinematic(bool kinematic);
    CollisionDetectionMode GetCollisionDetectionMode() const { return m_collisionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// World velocity in m/s.
    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// World angular velocity in radians per second.
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    /// Adds a force through the centre of mass (see ForceMode for units). Non-finite values are
    /// refused with a log line.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque in world axes (N·m for Force, rad/s² for Acceleration, N·m·s for Impulse,
    /// rad/s for VelocityChange).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// True while simulated (enabled, active, in a PhysicsWorld).
    bool IsInWorld() const { return m_world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void PushSettings();

    PhysicsWorld* m_world = nullptr;
    std::uint32_t m_slot = UINT32_MAX;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_kinematic = false;
    CollisionDetectionMode m_collisionMode = CollisionDetectionMode::Discrete;
    // Velocities kept while outside a world; inside one, Bullet's body holds them.
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
};

}  // namespace platform
