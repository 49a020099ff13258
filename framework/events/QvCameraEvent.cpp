/*
 * Fills one shared record with a camera request and publishes a copy, so a listener that triggers
 * again cannot alter this delivery.
 */
#include "framework/events/QvCameraEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvCameraEvent QvCameraEvent::_e;

void QvCameraEvent::AssignCamera(QvCameraTypes cameraType, platform::Ref<Camera::QvCameraAssignerBase> cameraAssigner) {
    _e.Event = QvCameraEvents::AssignCamera;
    _e.CameraType = cameraType;
    _e.CameraAssigner = cameraAssigner;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
