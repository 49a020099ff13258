#pragma once
// Gives an interface canvas the camera of its kind as its world camera. Without a canvas it does
// nothing; in a development run with enableEditorLogs it says so.

#include "kit/camera/QvCameraAssignerBase.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"

namespace Quorvel::Camera {

class QvCanvasCameraAssigner : public QvCameraAssignerBase {
public:
    platform::Ref<platform::Canvas> canvas;  ///< taken from the same object when not set
    bool enableEditorLogs = false;

    void AssignCamera(platform::Ref<QvCamera> cameraToAssign) override;
};

}  // namespace Quorvel::Camera
