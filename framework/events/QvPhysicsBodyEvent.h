#pragma once
// Commands for framework physics bodies. The type argument only picks the channel: bodies of
// QvPhysicsBody<Ball> hear QvPhysicsBodyEvent<Ball>, never QvPhysicsBodyEvent<Crate>, and each
// channel keeps its own shared record.

#include "framework/events/QvEventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace Quorvel::Events {

enum class QvPhysicsBodyEvents : std::int32_t { AddForce = 0, ResetVelocity = 1, LaunchProjectile = 2, SetKinematic = 3 };

template <class T>
class QvPhysicsBodyEvent {
public:
    QvPhysicsBodyEvents Event{};
    glm::vec3 Force{0.0f};  ///< units as ForceMode says
    platform::ForceMode ForceMode{};
    bool IsKinematic = false;
    platform::Ref<platform::GameObject> TargetTransform;  ///< owner of the target transform
    float ReachTime = 0.0f;                               ///< seconds

    static void AddForce(const glm::vec3& force, platform::ForceMode mode) {
        _e.Event = QvPhysicsBodyEvents::AddForce;
        _e.Force = force;
        _e.ForceMode = mode;
        QvEventManager::TriggerEvent(_e);
    }
    static void ResetVelocity() {
        _e.Event = QvPhysicsBodyEvents::ResetVelocity;
        QvEventManager::TriggerEvent(_e);
    }
    /// A null transform gives an absent target.
    static void LaunchProjectile(const platform::Transform* targetTransform, float reachTime) {
        _e.Event = QvPhysicsBodyEvents::LaunchProjectile;
        _e.TargetTransform = targetTransform ? platform::Ref<platform::GameObject>(targetTransform->GetGameObject()) : nullptr;
        _e.ReachTime = reachTime;
        QvEventManager::TriggerEvent(_e);
    }
    static void SetKinematic(bool state) {
        _e.Event = QvPhysicsBodyEvents::SetKinematic;
        _e.IsKinematic = state;
        QvEventManager::TriggerEvent(_e);
    }

private:
    static QvPhysicsBodyEvent _e;
};

template <class T>
QvPhysicsBodyEvent<T> QvPhysicsBodyEvent<T>::_e{};

}  // namespace Quorvel::Events
