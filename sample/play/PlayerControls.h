#pragma once
// What the player's finger does, read by the kit's three pointer controllers on the camera:
//
//   tap a target   QvClickToSelect picks it; it stays selected (highlighted) until another is
//                  tapped or it goes down
//   swipe up       QvSwipeAndClickController; a ball flies along a curve (QvBezierCurve) at the
//                  target the swipe began on, else the selected one, else the one closest to the
//                  player
//   hold the ball  QvClickToHold; the ball beside the player follows the finger over the ground
//                  and, let go, is launched (QvProjectileExtensions) at the target nearest to it
//
// While the ball is held, swipes are switched off with the swipe controller's own record, so a
// drag is never also a throw.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvClickToSelectEvent.h"
#include "framework/events/QvSwipeAndClickControllerEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

#include <glm/glm.hpp>

namespace sample {

class LevelPlay;
class Target;

class PlayerControls : public platform::Component,
                       public Quorvel::Events::IQvEventListener<Quorvel::Events::QvClickToSelectEvent>,
                       public Quorvel::Events::IQvEventListener<Quorvel::Events::QvSwipeAndClickControllerEvent> {
public:
    platform::Ref<LevelPlay> play;
    platform::Ref<platform::GameObject> hand;      ///< where thrown balls start
    platform::Ref<platform::GameObject> ballRest;  ///< where the ball to drag waits
    platform::Template ballTemplate;
    float throwSeconds = 0.6f;   ///< flight time of a thrown ball
    float throwHeight = 2.5f;    ///< metres the curve rises above the straight line
    float launchSeconds = 0.8f;  ///< flight time of a ball let go after a drag
    float newBallSeconds = 1.0f; ///< wait before the next ball lies ready to drag

    Target* Selected() const;
    /// Balls thrown along a curve so far.
    int ThrowCount() const { return _throws; }
    /// Throws a ball along a curve at `target`, aimed where it will be when the ball arrives.
    void Throw(Target& target);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _connections.Clear(); }
    void OnQvEvent(Quorvel::Events::QvClickToSelectEvent e) override;
    void OnQvEvent(Quorvel::Events::QvSwipeAndClickControllerEvent e) override;

private:
    void Select(Target* target);
    void OnHoldSelection(platform::GameObject* ball);
    void OnHoldUpdate(platform::GameObject* ball, glm::vec3 pointer);
    void OnHoldRelease(platform::GameObject* ball, glm::vec3 pointer);
    platform::Routine LayBall(float delay);
    /// One of the controls' own marker objects, placed at `position`.
    platform::Transform& Marker(int index, const glm::vec3& position);

    platform::Ref<Target> _selected;
    int _throws = 0;
    platform::Ref<platform::GameObject> _markers[3];  // curve end and two control points; reused
    Quorvel::Core::QvSubscriptions _connections;
};

}  // namespace sample
