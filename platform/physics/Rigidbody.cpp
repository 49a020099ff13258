/*
 * Checks a body's settings, velocities and forces and hands them to the PhysicsWorld the body is
 * in. Control turns on m_world: while it is set, velocity and force calls go to the world; while
 * it is null, velocities stay in this object's own fields and forces are dropped. OnEnable asks
 * the engine's world to add the body, and OnDisable and the destructor ask it to take the body
 * out. Nothing here assigns m_world; PhysicsWorld is a friend and has access to it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shapes.h"

#include <cmath>

namespace platform {

// Covers a body destroyed while still in the world, which was handed it by reference in AddBody.
Rigidbody::~Rigidbody() {
    if (m_world) m_world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    Engine* engine = Engine::TryCurrent();
    PhysicsWorld* world = engine ? engine->FindService<PhysicsWorld>() : nullptr;
    if (!world) {
        // Shared by all bodies: the first one enabled without a world logs and later ones stay
        // silent. Having no current engine takes the same path.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("{}: the engine has no PhysicsWorld service; colliders and bodies do nothing", Describe());
        }
        return;
    }
    world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_world) m_world->RemoveBody(*this);
}

void Rigidbody::PushSettings() {
    if (m_world) m_world->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // NaN needs the isfinite test, since NaN <= 0 is false and would let it through.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Error("{}: mass must be a positive number of kilograms, not {}; keeping {}", Describe(), mass, m_mass);
        return;
    }
    m_mass = mass;
    PushSettings();
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Error("{}: drag must be zero or positive, not {}; keeping {}", Describe(), drag, m_drag);
        return;
    }
    // Stored without PushSettings, unlike the mass.
    m_drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Error("{}: angular drag must be zero or positive, not {}; keeping {}", Describe(), drag, m_angularDrag);
        return;
    }
    m_angularDrag = drag;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    // An unchanged value costs the world no BodySettingsChanged call.
    if (m_useGravity == useGravity) return;
    m_useGravity = useGravity;
    PushSettings();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (m_kinematic == kinematic) return;
    m_kinematic = kinematic;
    PushSettings();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (m_collisionMode == mode) return;
    m_collisionMode = mode;
    PushSettings();
}

glm::vec3 Rigidbody::GetVelocity() const { return m_world ? m_world->BodyVelocity(*this, false) : m_velocity; }

glm::vec3 Rigidbody::GetAngularVelocity() const {
    return m_world ? m_world->BodyVelocity(*this, true) : m_angularVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity)) {
        Log::Error("{}: velocity must be finite", Describe());
        return;
    }
    if (m_world) {
        // In a world a kinematic body drops the new velocity without a log line; outside one it is
        // stored, kinematic or not.
        if (!m_kinematic) m_world->SetBodyVelocity(*this, velocity, false);
    } else {
        m_velocity = velocity;
    }
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    if (!Finite(angularVelocity)) {
        Log::Error("{}: angular velocity must be finite", Describe());
        return;
    }
    if (m_world) {
        if (!m_kinematic) m_world->SetBodyVelocity(*this, angularVelocity, true);
    } else {
        m_angularVelocity = angularVelocity;
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("{}: force must be finite", Describe());
        return;
    }
    if (m_world) m_world->AddBodyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Error("{}: torque must be finite", Describe());
        return;
    }
    if (m_world) m_world->AddBodyForce(*this, torque, mode, true);
}

}  // namespace platform
