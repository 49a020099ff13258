/*
 * Flies an object along a Bezier curve through positions captured when the curve is set up, so
 * points that move later do not bend it. A setup, direct or by bus event, captures the points and
 * arms Update, which places the object each frame while a separate velocity is integrated beside
 * it. At the end, or on a stop, that velocity goes to the physics body and the state returns to
 * idle.
 */
#include "kit/curves/QvBezierCurve.h"

#include "framework/events/ColliderHandlerEvent.h"
#include "framework/utilities/QvUtilities.h"
#include "kit/core/QvKitChecks.h"
#include "kit/physics/QvPhysicsBody.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Quorvel::Curves {

namespace {
platform::GameObject* OwnerOf(const platform::Transform* t) { return t ? &t->GetGameObject() : nullptr; }
const platform::Transform* TransformOf(const platform::Ref<platform::GameObject>& owner) {
    return owner ? &owner->GetTransform() : nullptr;
}
}  // namespace

void QvBezierCurve::SetupBezier(const platform::Transform* start, const platform::Transform* end,
                                std::span<const platform::Transform* const> controls) {
    startingPoint = OwnerOf(start);
    endingPoint = OwnerOf(end);
    controlPoints.clear();
    for (const platform::Transform* c : controls) controlPoints.emplace_back(OwnerOf(c));
    Capture();
    _startBezier = true;
}

void QvBezierCurve::Capture() {
    _positions.clear();
    const auto add = [this](const platform::Ref<platform::GameObject>& owner) {
        if (owner) _positions.push_back(owner->GetTransform().GetPosition());
    };
    // The order matters: the points run from start to end, and the first two give the launch
    // direction. Unset points are left out, so the curve simply has fewer of them.
    add(startingPoint);
    for (const auto& c : controlPoints) add(c);
    add(endingPoint);
    _velocity = glm::vec3(0.0f);
    if (_positions.size() >= 2) {
        const glm::vec3 along = _positions[1] - _positions[0];
        // Points closer than 1e-5 have no usable direction, and normalizing a zero vector would
        // give NaN; the velocity then stays zero.
        if (glm::length(along) >= 1e-5f) _velocity = glm::normalize(along) * kickForce;
    }
}

void QvBezierCurve::Update() {
    if (!_startBezier) return;
    if (_timer < duration) {
        const float dt = platform::Time::DeltaTime();
        _timer += dt;
        // The last step may overshoot: 0.99 s plus 0.02 s of a 1 s curve gives 1.01, held at 1.
        // Completion follows in the next Update.
        const float t = std::clamp(duration > 0.0f ? _timer / duration : 1.0f, 0.0f, 1.0f);
        std::optional<glm::vec3> point = Utilities::QvUtilities::CalculateBezierPoint(_positions, t);
        // The timer has already advanced, so a curve without a point leaves the object in place
        // but still completes.
        if (!point) return;
        if (usePhysics) {
            // With drag 0.1 and a step of 0.02 s, a speed of 10 drops to 9.98. The displacement is
            // added to a freshly computed point, so only the velocity builds up from frame to
            // frame.
            _velocity.x += (-_velocity.x * drag) * dt;
            _velocity.y += (-_velocity.y * drag - gravity) * dt;
            _velocity.z += (-_velocity.z * drag) * dt;
            *point += _velocity * dt;
        }
        GetTransform().SetPosition(*point);
        return;
    }
    if (auto* handler = GetGameObject().GetComponent<Physics::QvColliderHandler>()) {
        handler->EnableCollider();
        handler->SetTrigger(false);
    }
    // Must come before Reset, which zeroes the velocity handed over here.
    HandOver();
    // Resetting before the callbacks run lets one of them set up the next curve without it being
    // cancelled.
    Reset();
    onCurveComplete.Invoke();
}

void QvBezierCurve::HandOver() {
    if (!physicsBody) return;
    physicsBody->SetKinematic(false);
    physicsBody->SetCollisionDetectionMode(platform::CollisionDetectionMode::Discrete);
    physicsBody->SetVelocity(_velocity);
    physicsBody->SetUseGravity(true);
}

void QvBezierCurve::Reset() {
    _startBezier = false;
    _timer = 0.0f;
    _velocity = glm::vec3(0.0f);
}

void QvBezierCurve::Stop() {
    // Runs before the reversal, so callbacks still read the velocity of the flight.
    onCurveInterrupted.Invoke();
    _velocity = -_velocity;
    HandOver();
    Reset();
}

void QvBezierCurve::OnQvEvent(Events::BezierCurveEvent e) {
    if (e.obj != &GetGameObject()) return;
    using Events::BezierCurveEventType;
    switch (e.eventType) {
        case BezierCurveEventType::Setup: {
            std::vector<const platform::Transform*> controls;
            for (const auto& c : e.controlPoints) controls.push_back(TransformOf(c));
            SetupBezier(TransformOf(e.startingPoint), TransformOf(e.endingPoint), controls);
            return;
        }
        case BezierCurveEventType::Stop:
            Stop();
            Events::ColliderHandlerEvent::Trigger(&GetGameObject(), Events::ColliderHandlerEventType::DisableTrigger);
            return;
    }
    Core::ThrowOutOfRange("eventType", static_cast<long long>(e.eventType));
}

}  // namespace Quorvel::Curves
