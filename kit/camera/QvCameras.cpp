// The camera handshake, the canvas assigner and camera stacking.

#include "framework/core/QvDevelopment.h"
#include "kit/camera/QvAddToCameraStack.h"
#include "kit/camera/QvCamera.h"
#include "kit/camera/QvCanvasCameraAssigner.h"
#include "kit/core/QvKitChecks.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Quorvel::Camera {

void QvCamera::OnEnable() { _connections.Listen<Events::QvCameraEvent>(this); }

void QvCamera::OnDisable() { _connections.Clear(); }

void QvCamera::OnQvEvent(Events::QvCameraEvent e) {
    if (e.CameraType != cameraType) return;
    if (QvCameraAssignerBase* assigner = e.CameraAssigner.Get()) assigner->AssignCamera(this);
}

// Passes itself along in the event, so that a matching camera can call AssignCamera back on it.
void QvCameraAssignerBase::AssignMe() { Events::QvCameraEvent::AssignCamera(assignToCamera, this); }

void QvCanvasCameraAssigner::AssignCamera(platform::Ref<QvCamera> cameraToAssign) {
    // A canvas found here is kept for later answers; while none is found, each answer looks again.
    if (!canvas) canvas = GetComponent<platform::Canvas>();
    platform::Canvas* target = canvas.Get();
    if (!target) {
        if (enableEditorLogs && Core::IsDevelopmentRun()) platform::Log::Info("No Canvas Found On This Object");
        return;
    }
    QvCamera* answered = cameraToAssign.Get();
    // A camera component whose own camera field is unset still answers, and the canvas then gets
    // an empty reference instead of keeping its previous world camera.
    target->SetWorldCamera(answered ? platform::Ref<platform::Component>(answered->Camera()) : nullptr);
}

void QvAddToCameraStack::OnEnable() {
    if (!cameraToAdd) cameraToAdd = GetComponent<platform::Camera>();
    if (!cameraToAdd) {
        Core::ReportMissingReference(*this, "cameraToAdd", _reportedMissing);
        return;
    }
    // With no main camera at this moment nothing is stacked or reported; the next try comes with
    // the next enabling.
    if (platform::Camera* main = platform::Camera::Main()) main->stack.push_back(cameraToAdd);
}

}  // namespace Quorvel::Camera
