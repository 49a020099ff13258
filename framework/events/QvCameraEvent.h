#pragma once
// A camera assigner asks for the camera of its kind.

#include "platform/core/Ref.h"
#include <cstdint>

namespace Quorvel::Camera {
class QvCameraAssignerBase;
}  // namespace Quorvel::Camera

namespace Quorvel::Events {

enum class QvCameraEvents : std::int32_t { AssignCamera = 0 };
enum class QvCameraTypes : std::int32_t { MainCamera = 0, UICamera = 1 };

class QvCameraEvent {
public:
    QvCameraEvents Event{};
    platform::Ref<Camera::QvCameraAssignerBase> CameraAssigner{};
    QvCameraTypes CameraType{};

    static void AssignCamera(QvCameraTypes cameraType, platform::Ref<Camera::QvCameraAssignerBase> cameraAssigner);

private:
    static QvCameraEvent _e;
};

}  // namespace Quorvel::Events
