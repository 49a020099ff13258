#pragma once
// Commanding physics bodies and colliders without holding them: a body wrapper that takes force,
// velocity, kinematic and launch commands by call or on its channel of the bus, the ballistic
// launch, and collider switches addressed to one object.
//
//   struct Ball {};                                   // a channel: only QvPhysicsBody<Ball> hears it
//   ball.AddComponent<QvPhysicsBody<Ball>>().rb = &ball.AddComponent<platform::Rigidbody>();
//   Events::QvPhysicsBodyEvent<Ball>::LaunchProjectile(&target.GetTransform(), 1.0f);

#include "framework/events/ColliderHandlerEvent.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvPhysicsBodyEvent.h"
#include "kit/core/QvKitChecks.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include <vector>

namespace Quorvel::Physics {

class QvProjectileExtensions {
public:
    /// Makes `body` reach `target`. From below (the body lower than the target) it flies freely for
    /// `reachTime` seconds; from above it is pushed sideways once and falls onto the target, which
    /// needs a lower target: a launch from above onto one that is not lower is refused with an error
    /// line and leaves the body as it was (the fall time would be 0 and the push not a number).
    /// Returns whether the body was launched.
    static bool LaunchProjectile(platform::Rigidbody& body, const platform::Transform& target, float reachTime);
    /// The velocity of a launch from below, for gravity `g` (negative y).
    static glm::vec3 VelocityFromBelow(const glm::vec3& start, const glm::vec3& end, float reachTime, float g);
};

class QvPhysicsBodyBase : public platform::Component {
public:
    platform::Ref<platform::Rigidbody> rb;

    virtual void AddForce(const glm::vec3& force, platform::ForceMode mode);
    virtual void ResetVelocity();
    virtual void SetVelocity(const glm::vec3& velocity);
    virtual void SetKinematic(bool state);
    virtual glm::vec3 GetVelocity();
    virtual void LaunchProjectile(const platform::Transform* targetTransform, float reachTime);

protected:
    /// The body, or null after one error line naming the unset field.
    platform::Rigidbody* Body();

private:
    bool _reportedBody = false;
};

/// Obeys every QvPhysicsBodyEvent<T> while enabled; each T is its own command channel.
template <class T>
class QvPhysicsBody : public QvPhysicsBodyBase, public Events::IQvEventListener<Events::QvPhysicsBodyEvent<T>> {
public:
    void OnEnable() override { _connections.Listen<Events::QvPhysicsBodyEvent<T>>(this); }
    void OnDisable() override { _connections.Clear(); }

    void OnQvEvent(Events::QvPhysicsBodyEvent<T> e) override {
        using Events::QvPhysicsBodyEvents;
        switch (e.Event) {
            case QvPhysicsBodyEvents::AddForce: AddForce(e.Force, e.ForceMode); return;
            case QvPhysicsBodyEvents::ResetVelocity: ResetVelocity(); return;
            case QvPhysicsBodyEvents::LaunchProjectile:
                LaunchProjectile(e.TargetTransform ? &e.TargetTransform->GetTransform() : nullptr, e.ReachTime);
                return;
            case QvPhysicsBodyEvents::SetKinematic: SetKinematic(e.IsKinematic); return;
        }
        Core::ThrowOutOfRange("Event", static_cast<long long>(e.Event));
    }

private:
    Core::QvSubscriptions _connections;
};

class QvColliderHandlerBase : public platform::Component {
public:
    platform::Ref<platform::Collider> collider;

    virtual void EnableCollider();
    virtual void DisableCollier();
    virtual void SetTrigger(bool isTrigger);

private:
    platform::Collider* Target();
    bool _reportedCollider = false;
};

/// Switches its collider on ColliderHandlerEvent records addressed to its own object.
class QvColliderHandler : public QvColliderHandlerBase, public Events::IQvEventListener<Events::ColliderHandlerEvent> {
public:
    void OnEnable() override { _connections.Listen<Events::ColliderHandlerEvent>(this); }
    void OnDisable() override { _connections.Clear(); }
    virtual void OnQvEvent(Events::ColliderHandlerEvent e) override;

private:
    Core::QvSubscriptions _connections;
};

class QvDisableColliders : public platform::Component {
public:
    std::vector<platform::Ref<QvColliderHandler>> colliderHandlers;

    void DisableColliders();
};

}  // namespace Quorvel::Physics
