#include "sample/play/PlayerControls.h"

#include "kit/curves/QvBezierCurve.h"
#include "kit/input/QvPointerControllers.h"
#include "kit/physics/QvPhysicsBody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "sample/play/LevelPlay.h"
#include "sample/play/Projectile.h"
#include "sample/play/SampleTemplates.h"
#include "sample/play/Target.h"

#include <array>

namespace sample {

using Quorvel::Controllers::QvClickToHold;
using Quorvel::Events::ClickToSelectEventType;
using Quorvel::Events::QvSwipeAndClickControllerEvent;
using Quorvel::Events::QvSwipeAndClickControllerEvents;
using Quorvel::Events::SwipeType;

void PlayerControls::Start() { StartRoutine(LayBall(0.0f)); }

void PlayerControls::OnEnable() {
    _connections.Listen<Quorvel::Events::QvClickToSelectEvent>(this);
    _connections.Listen<QvSwipeAndClickControllerEvent>(this);
    _connections.Connect(QvClickToHold::OnSelection, [this](platform::GameObject* ball) { OnHoldSelection(ball); });
    _connections.Connect(QvClickToHold::OnUpdate,
                         [this](platform::GameObject* ball, glm::vec3 at) { OnHoldUpdate(ball, at); });
    _connections.Connect(QvClickToHold::OnRelease,
                         [this](platform::GameObject* ball, glm::vec3 at) { OnHoldRelease(ball, at); });
}

Target* PlayerControls::Selected() const {
    Target* target = _selected.Get();
    return target && !target->IsDown() ? target : nullptr;
}

void PlayerControls::Select(Target* target) {
    if (Target* previous = Selected(); previous && previous != target) previous->SetSelected(false);
    _selected = target;
    if (target) target->SetSelected(true);
}

void PlayerControls::OnQvEvent(Quorvel::Events::QvClickToSelectEvent e) {
    // Only the press picks; the selection outlasts the release, so a swipe can follow it.
    if (e.EventType != ClickToSelectEventType::OnSelection || !e.SceneObject) return;
    if (auto* target = e.SceneObject->GetComponent<Target>(); target && !target->IsDown()) Select(target);
}

void PlayerControls::OnQvEvent(QvSwipeAndClickControllerEvent e) {
    if (e.Event != QvSwipeAndClickControllerEvents::Swipe || e.SwipeType != SwipeType::SwipeUp) return;
    if (!play || play->GetOutcome() != LevelPlay::Outcome::None) return;
    // The swipe may begin on a target; otherwise the throw goes where the player has chosen, and
    // a player who has chosen nothing still hits the most pressing danger.
    Target* target = e.SelectedObject ? e.SelectedObject->GetComponent<Target>() : nullptr;
    if (!target || target->IsDown()) target = Selected();
    if (!target && hand) target = play->ClosestTarget(hand->GetTransform().GetPosition());
    if (target) Throw(*target);
}

void PlayerControls::Throw(Target& target) {
    if (!hand) return;
    const glm::vec3 start = hand->GetTransform().GetPosition();
    platform::GameObject* ball = platform::Instantiate(ballTemplate, start);
    auto* curve = ball ? ball->GetComponent<Quorvel::Curves::QvBezierCurve>() : nullptr;
    auto* projectile = ball ? ball->GetComponent<Projectile>() : nullptr;
    if (!curve || !projectile) {
        platform::Log::Error("PlayerControls: the ball template has no curve or projectile");
        if (ball) platform::Destroy(*ball);
        return;
    }
    // An arc over the straight line to where the target will be when the ball gets there.
    const glm::vec3 end = target.LeadPoint(throwSeconds);
    const glm::vec3 rise{0.0f, throwHeight, 0.0f};
    platform::Transform& endPoint = Marker(0, end);
    const std::array<const platform::Transform*, 2> controls{&Marker(1, glm::mix(start, end, 1.0f / 3.0f) + rise),
                                                             &Marker(2, glm::mix(start, end, 2.0f / 3.0f) + rise)};
    curve->duration = throwSeconds;
    curve->SetupBezier(&hand->GetTransform(), &endPoint, controls);
    projectile->Arm();
    ++_throws;
}

void PlayerControls::OnHoldSelection(platform::GameObject* ball) {
    if (!ball) return;
    // A drag is not a swipe: the throw controller rests until the ball is let go.
    QvSwipeAndClickControllerEvent::EnableClickToHold(false);
}

void PlayerControls::OnHoldUpdate(platform::GameObject* ball, glm::vec3 pointer) {
    platform::Camera* camera = platform::Camera::Main();
    if (!ball || !camera || !ballRest) return;
    // The pointer's world point lies on the ray through the finger; the ball rolls where that ray
    // meets the ground at the ball's resting height.
    const glm::vec3 eye = camera->GetTransform().GetPosition();
    const glm::vec3 direction = pointer - eye;
    const float height = ballRest->GetTransform().GetPosition().y;
    if (direction.y >= -1e-4f) return;  // the finger is above the horizon
    const float t = (height - eye.y) / direction.y;
    ball->GetTransform().SetPosition(eye + direction * t);
}

void PlayerControls::OnHoldRelease(platform::GameObject* ball, glm::vec3) {
    QvSwipeAndClickControllerEvent::EnableClickToHold(true);
    if (!ball || !play) return;
    auto* body = ball->GetComponent<platform::Rigidbody>();
    auto* projectile = ball->GetComponent<Projectile>();
    Target* target = play->ClosestTarget(ball->GetTransform().GetPosition());
    if (!body || !projectile || !target || play->GetOutcome() != LevelPlay::Outcome::None) return;
    body->SetKinematic(false);
    body->SetUseGravity(true);
    if (!Quorvel::Physics::QvProjectileExtensions::LaunchProjectile(*body, Marker(0, target->LeadPoint(launchSeconds)),
                                                                    launchSeconds)) {
        // Not launched (the launch has logged why): the ball stays where it was let go, to hold again.
        body->SetKinematic(true);
        body->SetUseGravity(false);
        return;
    }
    // Once let go the ball is a shot, not a thing to pick up again.
    ball->SetTag("Untagged");
    projectile->Arm();
    StartRoutine(LayBall(newBallSeconds));
}

platform::Routine PlayerControls::LayBall(float delay) {
    if (delay > 0.0f) co_await platform::WaitForSeconds(delay);
    if (!ballRest) co_return;
    if (platform::GameObject* ball = platform::Instantiate(ballTemplate, ballRest->GetTransform().GetPosition())) {
        ball->SetName("Ball");
        ball->SetTag(kDraggableTag);
    }
}

platform::Transform& PlayerControls::Marker(int index, const glm::vec3& position) {
    if (!_markers[index]) _markers[index] = platform::GameObject::Create("Throw Marker " + std::to_string(index));
    platform::Transform& marker = _markers[index]->GetTransform();
    marker.SetPosition(position);
    return marker;
}

}  // namespace sample
