/*
 * Three mouse controllers built on one shared ray pick. A press stores the object under the
 * pointer in _selectedObject if its tag is accepted, and later frames work on that object until
 * the release. QvClickToHold reports through static callback lists, while the other two send
 * events of the same type they receive commands by, so their handlers skip their own reports.
 */
#include "kit/input/QvPointerControllers.h"

#include "kit/core/QvKitChecks.h"
#include "platform/input/Input.h"

#include <cmath>

namespace Quorvel::Controllers {

using Events::ClickToHoldEvents;
using Events::ClickToSelectEventType;
using Events::QvSwipeAndClickControllerEvents;
using Events::SwipeType;

// --- shared ---

void QvPointerController::Awake() {
    // A camera set beforehand is kept. If this object has none either, Pick finds nothing and
    // PointerAtDepthOf returns its input.
    if (!_camera) _camera = GetGameObject().GetComponent<platform::Camera>();
}

std::optional<platform::RaycastHit> QvPointerController::Pick(platform::QueryTriggerInteraction triggers) {
    if (!_camera) return std::nullopt;
    const glm::vec2 pointer = platform::Input::MousePosition();
    // Two points under the pointer, on the near and far planes, give the ray its direction. The
    // far plane does not limit its reach, which is infinite.
    const glm::vec3 nearPoint = _camera->ScreenToWorldPoint({pointer, _camera->nearClipPlane});
    const glm::vec3 farPoint = _camera->ScreenToWorldPoint({pointer, _camera->farClipPlane});
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(nearPoint, farPoint - nearPoint, hit, platform::Physics::Infinity, layersToHit,
                                    triggers))
        return std::nullopt;
    return hit;
}

// Judges only the one hit Pick returned: an object with the wrong tag ends the attempt, and
// nothing behind it is tried.
bool QvPointerController::Accepts(const platform::RaycastHit& hit) const {
    return !tagFilter || hit.GetGameObject()->CompareTag(tagToFilter);
}

glm::vec3 QvPointerController::PointerAtDepthOf(const glm::vec3& world) const {
    if (!_camera) return world;
    // The z of a screen point is its depth from the camera. Reusing it moves a point across the
    // view without bringing it nearer: an object 8 units deep gets the spot under the pointer that
    // is also 8 units deep.
    const float depth = _camera->WorldToScreenPoint(world).z;
    return _camera->ScreenToWorldPoint({platform::Input::MousePosition(), depth});
}

// --- hold ---

Core::QvCallbackListOf<platform::GameObject*> QvClickToHold::OnSelection;
// The lists are static and so shared by all QvClickToHold components; a handler can tell holds
// apart only by the object passed to it.
Core::QvCallbackListOf<platform::GameObject*, glm::vec3> QvClickToHold::OnUpdate;
Core::QvCallbackListOf<platform::GameObject*, glm::vec3> QvClickToHold::OnRelease;

std::optional<platform::RaycastHit> QvClickToHold::CastRay() {
    return Pick(platform::QueryTriggerInteraction::UseGlobal);
}

void QvClickToHold::OnQvEvent(Events::QvClickToHoldEvent e) {
    switch (e.Event) {
        case ClickToHoldEvents::EnableDisable: isEnabled = e.Enable; return;
        case ClickToHoldEvents::ChangeTag: tagToFilter = e.Tag; return;
        // Swaps the held object without OnSelection or OnRelease; the next Update simply works on
        // the new one.
        case ClickToHoldEvents::ReplaceObject: _selectedObject = e.SceneObject; return;
    }
    Core::ThrowOutOfRange("Event", static_cast<long long>(e.Event));
}

void QvClickToHold::Update() {
    if (!isEnabled) return;
    if (platform::Input::GetMouseButtonDown(0) && !_selectedObject) {
        if (auto hit = CastRay()) {
            // Leaving early skips nothing, since no object is held at this point.
            if (!Accepts(*hit)) return;
            _selectedObject = hit->GetGameObject();
            OnSelection.Invoke(_selectedObject.Get());
            platform::Input::SetCursorVisible(false);
        }
    }
    // A press and release within one frame run both blocks, giving OnSelection and OnRelease with
    // no OnUpdate between them.
    if (platform::Input::GetMouseButtonUp(0) && _selectedObject) {
        platform::GameObject* released = _selectedObject.Get();
        const glm::vec3 at = PointerAtDepthOf(released->GetTransform().GetPosition());
        OnRelease.Invoke(released, at);
        // Cleared before the hold step below, so no OnUpdate follows the release.
        _selectedObject = nullptr;
        platform::Input::SetCursorVisible(true);
    }
    if (_selectedObject) {
        platform::GameObject* held = _selectedObject.Get();
        OnUpdate.Invoke(held, PointerAtDepthOf(held->GetTransform().GetPosition()));
    }
}

// --- select ---

std::optional<platform::RaycastHit> QvClickToSelect::CastRay() {
    // Trigger colliders can be selected too, whereas the other two controllers leave that to the
    // global setting.
    return Pick(platform::QueryTriggerInteraction::Collide);
}

void QvClickToSelect::OnQvEvent(Events::QvClickToSelectEvent e) {
    switch (e.EventType) {
        case ClickToSelectEventType::EnableDisable: isEnabled = e.Enable; return;
        case ClickToSelectEventType::ChangeTag: tagToFilter = e.Tag; return;
        case ClickToSelectEventType::OnSelection:
        case ClickToSelectEventType::OnRelease: return;  // our own reports
    }
    Core::ThrowOutOfRange("EventType", static_cast<long long>(e.EventType));
}

void QvClickToSelect::Update() {
    // Runs while switched off too, so a press that began before the switch still ends cleanly.
    if (platform::Input::GetMouseButtonDown(0) && !_selectedObject) {
        if (auto hit = CastRay()) {
            if (!Accepts(*hit)) return;
            _selectedObject = hit->GetGameObject();
            // The switch only silences the event; the object is remembered either way, and the
            // release below forgets it.
            if (isEnabled) Events::QvClickToSelectEvent::OnSelection(_selectedObject);
        }
    }
    if (platform::Input::GetMouseButtonUp(0) && _selectedObject) {
        if (isEnabled) Events::QvClickToSelectEvent::OnRelease(_selectedObject);
        _selectedObject = nullptr;
    }
}

// --- swipe and click ---

void QvSwipeAndClickController::OnQvEvent(Events::QvSwipeAndClickControllerEvent e) {
    switch (e.Event) {
        case QvSwipeAndClickControllerEvents::EnableDisable: isEnabled = e.Enable; return;
        case QvSwipeAndClickControllerEvents::ChangeTag: tagToFilter = e.Tag; return;
        default: return;  // Swipe and Click are our own reports
    }
}

std::optional<SwipeType> QvSwipeAndClickController::SwipeFor(glm::vec2 delta) {
    // The angle counter-clockwise from the screen's right (+y up the screen) falls in one of four
    // open quarters around the axes. Comparing the sides instead of the atan2 angle keeps an exact
    // diagonal exact: a drag of (60, -60) pixels is 45 degrees, not 45.000004.
    const float right = delta.x;
    // A falling pointer y counts as up. A drag of (10, -80) gives right = 10 and up = 80, which is
    // a swipe up.
    const float up = -delta.y;
    // The comparisons are strict, so at most one of the four can hold, and a zero delta matches
    // none.
    if (right > std::abs(up)) return SwipeType::SwipeRight;
    if (-right > std::abs(up)) return SwipeType::SwipeLeft;
    if (up > std::abs(right)) return SwipeType::SwipeUp;
    if (-up > std::abs(right)) return SwipeType::SwipeDown;
    return std::nullopt;  // exactly on a diagonal
}

void QvSwipeAndClickController::Update() {
    if (!isEnabled) return;
    const glm::vec2 pointer = platform::Input::MousePosition();
    if (platform::Input::GetMouseButtonDown(0)) {
        // Each press starts afresh, dropping an object that a swipe left selected.
        _selectedObject = nullptr;
        _initialMousePos = pointer;
        _isSwipeDetected = false;
        if (auto hit = Pick(platform::QueryTriggerInteraction::UseGlobal)) {
            // This ends only the current frame. If the button stays down, later frames can still
            // report a swipe, with no object attached, just as after a press that hit nothing.
            if (!Accepts(*hit)) return;
            _selectedObject = hit->GetGameObject();
        }
    }
    // A click is reported on release and only if no swipe was, so one press never gives both. A
    // drag that stayed too short or exactly diagonal still ends as a click.
    if (platform::Input::GetMouseButtonUp(0) && _selectedObject && !_isSwipeDetected) {
        Events::QvSwipeAndClickControllerEvent::Click(_selectedObject,
                                                      PointerAtDepthOf(_selectedObject->GetTransform().GetPosition()));
        _selectedObject = nullptr;
    }
    if (platform::Input::GetMouseButton(0) && !_isSwipeDetected) {
        // Without a picked object the reported point takes its depth from the world position (0,
        // 0, farClipPlane).
        glm::vec3 reference{0.0f, 0.0f, _camera ? _camera->farClipPlane : 0.0f};
        if (_selectedObject) reference = _selectedObject->GetTransform().GetPosition();
        const glm::vec3 world = PointerAtDepthOf(reference);
        const glm::vec2 delta = pointer - _initialMousePos;
        // The distance counts from where the press began, not from the last frame, so slow drags
        // add up: three frames of 20 pixels in one direction make 60.
        if (glm::length(delta) < minSwipeDistance) return;
        const std::optional<SwipeType> swipe = SwipeFor(delta);
        // A diagonal is not final; the next frame checks again while the button is held.
        if (!swipe) return;
        Events::QvSwipeAndClickControllerEvent::Swipe(*swipe, _selectedObject, world);
        // Limits a press to one swipe and also holds back the click at its release.
        _isSwipeDetected = true;
    }
}

}  // namespace Quorvel::Controllers
