#pragma once
// A camera that answers camera assigners of its kind on the bus, so canvases and overlay cameras
// find their camera without scene references. It answers only while enabled, and only to an
// assigner that announces itself then: a camera enabled later waits for the assigner's next
// enabling.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvCameraEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Quorvel::Camera {

class QvCamera : public platform::Component, public Events::IQvEventListener<Events::QvCameraEvent> {
public:
    /// Set by the scene; read through CameraType() and Camera().
    Events::QvCameraTypes cameraType = Events::QvCameraTypes::MainCamera;
    platform::Ref<platform::Camera> camera;

    Events::QvCameraTypes CameraType() const { return cameraType; }
    platform::Camera* Camera() const { return camera.Get(); }

    void OnQvEvent(Events::QvCameraEvent e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Camera
