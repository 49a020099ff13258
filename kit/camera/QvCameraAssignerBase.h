#pragma once
// Something that needs a camera of one kind (a canvas, say): each time it is enabled it announces
// itself on the bus, and every enabled QvCamera of that kind answers through AssignCamera. The bus
// calls the camera that joined last first, so with two of a kind the first to join answers last.

#include "framework/events/QvCameraEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Quorvel::Camera {

class QvCamera;

class QvCameraAssignerBase : public platform::Component {
public:
    Events::QvCameraTypes assignToCamera = Events::QvCameraTypes::UICamera;

    /// Raises QvCameraEvent.AssignCamera for assignToCamera with this assigner.
    virtual void AssignMe();
    virtual void AssignCamera(platform::Ref<QvCamera> cameraToAssign) = 0;

    void OnEnable() override { AssignMe(); }
};

}  // namespace Quorvel::Camera
