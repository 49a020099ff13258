/*
 * Carries one tagged object at a time with the pointer. Update handles a press, then a release,
 * then movement, so the references a pick sets are already there for the drop and the follow step
 * of the same frame. A pick hides the cursor and Drop shows it again.
 */
#include "battlefield/Grabber.h"

#include "battlefield/Tower.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace tarnhold {

namespace {
constexpr int kPrimaryButton = 0;
constexpr const char* kDragTag = "Drag";
}  // namespace

platform::GameObject* Grabber::SelectedObject() const { return _selectedObject.Get(); }
Tower* Grabber::CurrentTower() const { return _currentTower.Get(); }

void Grabber::Start() { _mainCamera = platform::Camera::Main(); }

void Grabber::Update() {
    using platform::Input;
    if (!_mainCamera) _mainCamera = platform::Camera::Main();  // a camera built after this grabber

    if (Input::GetMouseButtonDown(kPrimaryButton) && !_selectedObject) {
        platform::Camera* camera = _mainCamera.Get();
        if (camera) {
            const glm::vec2 pointer = Input::MousePosition();
            const glm::vec3 nearPoint = camera->ScreenToWorldPoint({pointer, camera->nearClipPlane});
            const glm::vec3 farPoint = camera->ScreenToWorldPoint({pointer, camera->farClipPlane});
            platform::RaycastHit hit;
            if (platform::Physics::Raycast(nearPoint, farPoint - nearPoint, hit)) {
                platform::GameObject* picked = hit.GetGameObject();
                // An object without the tag is not picked. Nothing is selected at this point, so
                // returning early skips no drop and no movement.
                if (!picked || !picked->CompareTag(kDragTag)) return;
                _selectedObject = picked;
                _currentTower = picked->GetComponent<Tower>();
                // A tagged object without a Tower is still carried; it has no spawning to stop and
                // no search to start.
                if (Tower* tower = _currentTower.Get()) {
                    tower->StopSpawningAgents();
                    tower->StartSearching();
                }
                Input::SetCursorVisible(false);
            }
        }
    }

    if (Input::GetMouseButtonUp(kPrimaryButton) && _selectedObject) Drop();

    Follow();
}

void Grabber::Drop() {
    // The search must stop before the resets, because _currentTower is the way to reach the tower.
    if (Tower* tower = _currentTower.Get()) tower->StopSearching();
    _selectedObject.Reset();
    _currentTower.Reset();
    platform::Input::SetCursorVisible(true);
}

void Grabber::Follow() {
    platform::GameObject* selected = _selectedObject.Get();
    platform::Camera* camera = _mainCamera.Get();
    if (!selected || !camera) return;
    platform::Transform& transform = selected->GetTransform();
    // Reusing the object's own depth turns the flat pointer position into a world point equally
    // far in front of the camera.
    const float depth = camera->WorldToScreenPoint(transform.GetPosition()).z;
    const glm::vec3 world = camera->ScreenToWorldPoint({platform::Input::MousePosition(), depth});
    const Tower* tower = _currentTower.Get();
    // The world point's y is dropped. With an offset y of 0.5 a tower floats at 0.5 + 0.25 = 0.75;
    // an object without a Tower keeps its present height.
    const float height = tower ? tower->Offset().y + kLiftHeight : transform.GetPosition().y;
    transform.SetPosition({world.x, height, world.z});
}

}  // namespace tarnhold
