#pragma once
// Moves an object along a curve from a start through two control points to an end in `duration`
// seconds (a thrown ball), tracking a velocity that behaves like a body's so that the physics body
// can take over with believable momentum when the curve ends or is stopped.
//
//   auto& curve = ball.AddComponent<QvBezierCurve>();
//   curve.physicsBody = &ball.AddComponent<platform::Rigidbody>();
//   curve.SetupBezier(&hand.GetTransform(), &target.GetTransform(), controls);  // or BezierCurveEvent::Setup
//
// Completion enables the object's QvColliderHandler collider with its trigger off, hands over and
// calls onCurveComplete; Stop() bounces back (reversed velocity), hands over and calls
// onCurveInterrupted.

#include "framework/events/BezierCurveEvent.h"
#include "framework/events/IQvEventListener.h"
#include "kit/core/QvCallbackList.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace Quorvel::Curves {

class QvBezierCurve : public platform::Component, public Events::IQvEventListener<Events::BezierCurveEvent> {
public:
    float kickForce = 10.0f;  ///< starting speed of the tracked velocity, m/s
    platform::Ref<platform::Rigidbody> physicsBody;  ///< optional; takes the velocity at the end
    bool usePhysics = true;   ///< add the tracked velocity's displacement to each curve point
    float drag = 0.1f;        ///< per second
    float gravity = 9.8f;     ///< m/s², downward
    platform::Ref<platform::GameObject> startingPoint;  ///< owners of the curve's transforms
    platform::Ref<platform::GameObject> endingPoint;
    std::vector<platform::Ref<platform::GameObject>> controlPoints;
    float duration = 1.0f;  ///< seconds
    std::uint32_t layer = platform::Physics::AllLayers;  ///< carried for the scenes; the movement ignores it

    Core::QvCallbackList onCurveComplete;
    Core::QvCallbackList onCurveInterrupted;

    glm::vec3 Velocity() const { return _velocity; }
    float KickForce() const { return kickForce; }
    bool IsRunning() const { return _startBezier; }

    /// Starts a curve from the points' current world positions. A curve already running restarts
    /// from the new positions without resetting its timer.
    void SetupBezier(const platform::Transform* startingPoint, const platform::Transform* endingPoint,
                     std::span<const platform::Transform* const> controlPoints);
    /// Interrupts: onCurveInterrupted, the velocity reversed, hand-over, Reset().
    void Stop();
    /// Back to idle without handing over.
    void Reset();

    void OnQvEvent(Events::BezierCurveEvent e) override;
    void OnEnable() override { _connections.Listen<Events::BezierCurveEvent>(this); }
    void OnDisable() override { _connections.Clear(); }
    void Update() override;

private:
    void Capture();
    void HandOver();

    glm::vec3 _velocity{0.0f};
    float _timer = 0.0f;
    std::vector<glm::vec3> _positions;
    bool _startBezier = false;
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Curves
