#pragma once
// Puts an overlay camera on the main camera's stack each time it is enabled. It is never taken off
// again, and enabling it again appends it again.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Quorvel::Camera {

class QvAddToCameraStack : public platform::Component {
public:
    platform::Ref<platform::Camera> cameraToAdd;  ///< taken from the same object when not set

    void OnEnable() override;

private:
    bool _reportedMissing = false;
};

}  // namespace Quorvel::Camera
