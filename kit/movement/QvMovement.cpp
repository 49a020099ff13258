/*
 * Glides objects toward a point and passes commands to a navigation agent. A glide is either one
 * step per Move call or a stored target that Update steps toward each frame, and both paths end in
 * Step. The agent commands fetch their agent through one accessor that may return null, and then
 * they do nothing. The destination getters read the transform at call time, so following a moving
 * destination means asking again.
 */
#include "kit/movement/QvMovement.h"

#include "kit/core/QvKitChecks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Quorvel::Movement {

// --- glide ---

void QvMovableObject::Step(const glm::vec3& p) {
    if (!_transform) _transform = &GetTransform();
    // The clamp makes a long frame land on the target instead of overshooting. With lerpSpeed 10
    // and a 0.02 s frame k is 0.2, so x goes from 0 to 1 on its way to 5; from 0.1 s up k is 1.
    const float k = std::clamp(lerpSpeed * platform::Time::DeltaTime(), 0.0f, 1.0f);
    const glm::vec3 world = _transform->GetPosition();
    _transform->SetLocalPosition({world.x + (p.x - world.x) * k, _transform->GetLocalPosition().y,
                                  world.z + (p.z - world.z) * k});
}

void QvMovableObject::Move(const glm::vec3& pos) {
    // Cleared first, or Update would keep pulling toward the old targetPos.
    targetedMovement = false;
    Step(pos);
}

void QvMovableObject::Move(const glm::vec3& pos, bool moveTillReach) {
    if (moveTillReach && lerp) {
        targetPos = pos;
        targetedMovement = true;
        return;
    }
    // With lerp off, moveTillReach also gives just this single step.
    Move(pos);
}

void QvMovableObject::Update() {
    if (targetedMovement) Step(targetPos);
}

// --- navigation ---

platform::NavMeshAgent* QvNavigationAgentController::Agent() {
    if (agent) return agent.Get();
    Core::ReportMissingReference(*this, "agent", _reportedAgent);
    return nullptr;
}

void QvNavigationAgentController::UpdatePosition(bool value) {
    if (auto* a = Agent()) a->updatePosition = value;
}
void QvNavigationAgentController::UpdateRotation(bool value) {
    if (auto* a = Agent()) a->updateRotation = value;
}
void QvNavigationAgentController::SetDestination(const glm::vec3& destination, bool startAgent) {
    auto* a = Agent();
    if (!a) return;
    a->SetDestination(destination);
    if (startAgent) StartAgent();
}
void QvNavigationAgentController::StartAgent() {
    if (auto* a = Agent()) a->SetStopped(false);
}
void QvNavigationAgentController::StopAgent() {
    if (auto* a = Agent()) a->SetStopped(true);
}
void QvNavigationAgentController::EnableAgent() {
    if (auto* a = Agent()) a->SetEnabled(true);
}
void QvNavigationAgentController::DisableAgent() {
    if (auto* a = Agent()) a->SetEnabled(false);
}
float QvNavigationAgentController::GetSpeed() {
    auto* a = Agent();
    // speed × |velocity| ÷ speed is the current speed; a top speed of 0 would divide by zero.
    if (!a || a->speed <= 0.0f) return 0.0f;
    return glm::length(a->Velocity());
}
void QvNavigationAgentController::ResetPath() {
    auto* a = Agent();
    if (!a) return;
    // The agent stays stopped afterwards; StartAgent, or SetDestination with startAgent true,
    // lifts the stop.
    a->SetStopped(true);
    a->ResetPath();
}

// --- destination ---

glm::vec3 QvDestinationHolder::GetDestinationPosition() const {
    return destination ? destination->GetTransform().GetPosition() : GetTransform().GetPosition();
}
glm::quat QvDestinationHolder::GetDestinationRotation() const {
    return destination ? destination->GetTransform().GetRotation() : GetTransform().GetRotation();
}

}  // namespace Quorvel::Movement
