#pragma once
// Grabber: picks up player towers with the pointer before a battle, carries them at a fixed
// height and drops them; the tower itself looks for tiles while carried and merges on the drop.
//
// Every frame, while enabled: a primary press picks the first object under the pointer (a ray
// from the camera's near plane to its far plane, default ray-cast layers) when it is tagged
// "Drag"; a primary release drops it; in between it follows the pointer over the ground at the
// tower's offset height + 0.25 m. The main camera is taken before the first frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class GameObject;
}  // namespace platform

namespace tarnhold {

class Tower;

class Grabber final : public platform::Component {
public:
    /// Height above the tower's offset at which a carried tower floats, metres.
    static constexpr float kLiftHeight = 0.25f;

    /// The carried object, or nullptr.
    platform::GameObject* SelectedObject() const;
    Tower* CurrentTower() const;

    void Start() override;
    void Update() override;

private:
    void Drop();
    void Follow();

    platform::Ref<platform::Camera> _mainCamera;
    platform::Ref<platform::GameObject> _selectedObject;
    platform::Ref<Tower> _currentTower;
};

}  // namespace tarnhold
