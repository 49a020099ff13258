/*
 * Computes ballistic launches and forwards body and collider commands to the referenced
 * components. A launch compares the two heights: a lower body gets its full starting velocity, any
 * other gets one push sized to its fall time. The wrappers resolve their reference on each call
 * and skip the command when it is unset. Collider records from the bus are first matched against
 * the handler's own object, then run through the same methods that direct callers use.
 */
#include "kit/physics/QvPhysicsBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"

#include <cmath>

namespace Quorvel::Physics {

// --- launch ---

glm::vec3 QvProjectileExtensions::VelocityFromBelow(const glm::vec3& s, const glm::vec3& e, float reachTime, float g) {
    const float t = reachTime;
    // Solves end = start + v * t + g * t * t / 2 for v, with gravity acting on y alone. A rise of
    // 2 m in 1 s at g = -10 needs (2 + 5) / 1 = 7 m/s upward. The caller must keep reachTime above
    // 0, since it is the divisor.
    return {(e.x - s.x) / t, (e.y - s.y - 0.5f * g * t * t) / t, (e.z - s.z) / t};
}

bool QvProjectileExtensions::LaunchProjectile(platform::Rigidbody& body, const platform::Transform& target,
                                              float reachTime) {
    const glm::vec3 s = body.GetTransform().GetPosition();
    const glm::vec3 e = target.GetPosition();
    const float g = platform::Physics::Gravity().y;
    if (s.y < e.y) {
        // Written as a negated comparison so that a NaN time is refused as well.
        if (!(reachTime > 0.0f)) {
            platform::Log::Error("{}: a launch needs a reach time above 0 s, got {}", body.Describe(), reachTime);
            return false;
        }
        body.SetVelocity(VelocityFromBelow(s, e, reachTime, g));
        return true;
    }
    // From above: fall for t seconds, drifting sideways at the speed that covers the gap in t.
    const float fallTime = std::sqrt((s.y - e.y) * -2.0f / g);
    // A 5 m drop at g = -10 takes sqrt(5 * -2 / -10) = 1 s. Equal heights give 0, and gravity of
    // zero or pointing up gives no usable time; the negated comparison also catches NaN.
    if (!(fallTime > 0.0f) || !std::isfinite(fallTime)) {
        platform::Log::Error("{}: cannot launch from above onto '{}', which is not lower (heights {} and {})",
                             body.Describe(), target.GetGameObject().GetName(), s.y, e.y);
        return false;
    }
    // Comes after the refusal above, so a refused body keeps its kinematic state.
    body.SetKinematic(false);
    const glm::vec3 v = body.GetVelocity();
    const float mass = body.GetMass();
    const float drag = body.GetDrag();
    // The push is mass times the wanted sideways speed, less a drag term. For a resting body of
    // mass 2 with 3 m to cover in 1 s it is 6; over a 0.02 s step that becomes a force of 300,
    // which yields 3 m/s.
    const glm::vec3 push{mass * (e.x - s.x) / fallTime - drag * v.x, mass * 0.0f - drag * v.y,
                         mass * (e.z - s.z) / fallTime - drag * v.z};
    // A force held for one physics step.
    body.AddForce(push / platform::Time::FixedDeltaTime(), platform::ForceMode::Force);
    body.AddTorque({5.0f, 5.0f, 5.0f});
    return true;
}

// --- body ---

platform::Rigidbody* QvPhysicsBodyBase::Body() {
    if (rb) return rb.Get();
    Core::ReportMissingReference(*this, "rb", _reportedBody);
    return nullptr;
}

void QvPhysicsBodyBase::AddForce(const glm::vec3& force, platform::ForceMode mode) {
    if (auto* body = Body()) body->AddForce(force, mode);
}
void QvPhysicsBodyBase::ResetVelocity() {
    if (auto* body = Body()) body->SetVelocity(glm::vec3(0.0f));
}
void QvPhysicsBodyBase::SetVelocity(const glm::vec3& velocity) {
    if (auto* body = Body()) body->SetVelocity(velocity);
}
void QvPhysicsBodyBase::SetKinematic(bool state) {
    if (auto* body = Body()) body->SetKinematic(state);
}
glm::vec3 QvPhysicsBodyBase::GetVelocity() {
    auto* body = Body();
    // Zero also stands for an unset rb, so callers cannot tell that from a body at rest.
    return body ? body->GetVelocity() : glm::vec3(0.0f);
}
void QvPhysicsBodyBase::LaunchProjectile(const platform::Transform* targetTransform, float reachTime) {
    auto* body = Body();
    if (!body) return;
    if (!targetTransform) {
        platform::Log::Error("{}: a launch without a target", Describe());
        return;
    }
    // The result is dropped here, so a refused launch shows only in the log.
    QvProjectileExtensions::LaunchProjectile(*body, *targetTransform, reachTime);
}

// --- colliders ---

platform::Collider* QvColliderHandlerBase::Target() {
    if (collider) return collider.Get();
    Core::ReportMissingReference(*this, "collider", _reportedCollider);
    return nullptr;
}

void QvColliderHandlerBase::EnableCollider() {
    if (auto* c = Target()) c->SetEnabled(true);
}
void QvColliderHandlerBase::DisableCollier() {
    if (auto* c = Target()) c->SetEnabled(false);
}
void QvColliderHandlerBase::SetTrigger(bool isTrigger) {
    if (auto* c = Target()) c->SetTrigger(isTrigger);
}

void QvColliderHandler::OnQvEvent(Events::ColliderHandlerEvent e) {
    // Each listening handler receives the record, so this test picks out the addressed one; a null
    // obj matches none.
    if (e.obj != &GetGameObject()) return;
    using Events::ColliderHandlerEventType;
    switch (e.eventType) {
        case ColliderHandlerEventType::EnableCollider: EnableCollider(); return;
        case ColliderHandlerEventType::DisableCollider: DisableCollier(); return;
        case ColliderHandlerEventType::EnableTrigger: SetTrigger(true); return;
        case ColliderHandlerEventType::DisableTrigger: SetTrigger(false); return;
    }
    // Every case above returns, so only a value outside the enum gets here.
    Core::ThrowOutOfRange("eventType", static_cast<long long>(e.eventType));
}

void QvDisableColliders::DisableColliders() {
    // Calls the handlers directly instead of sending records, so they need not be listening on the
    // bus.
    for (const platform::Ref<QvColliderHandler>& handler : colliderHandlers)
        if (handler) handler->DisableCollier();
}

}  // namespace Quorvel::Physics
