#pragma once
// Rotator_: a spinning indicator that hides itself. Every frame it turns `speed` degrees about its
// own z axis (per frame, whatever the frame's length); each time it is enabled it waits
// `TimeToHide` seconds of game time and then deactivates its parent object. The first wait starts
// at its first frame, so that the values a scene sets after adding it count.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Transform;
}

namespace tarnhold {

class Rotator_ final : public platform::Component {
public:
    /// Degrees per frame.
    float speed = 0.0f;
    /// Game seconds from enabling to hiding the parent.
    float TimeToHide = 0.0f;

    void Start() override;
    void Update() override;
    void OnEnable() override;

private:
    platform::Routine HideParent();

    platform::Transform* trans = nullptr;
};

}  // namespace tarnhold
