/*
 * Update drives the work: while no camera is held it retries Start, and afterwards it passes a
 * changed profile to ApplySettings. ApplySettings records the profile along with the camera
 * writes, which keeps the following frames from writing again.
 */
#include "device/URPCameraSettings.h"

#include "device/GraphicalSettings.h"
#include "platform/core/GameObject.h"

#include <stdexcept>
#include <string>

namespace tarnhold {

void URPCameraSettings::Start() {
    if (!_cameraData) _cameraData = GetGameObject().GetComponent<platform::Camera>();
}

void URPCameraSettings::Update() {
    if (!_cameraData) {
        // The camera may be added after this component; keep looking, apply nothing meanwhile.
        Start();
        // Even if Start has just found the camera, the profile is first compared on the next
        // frame.
        return;
    }
    if (currentProfile != GraphicalSettings::CurrentProfile()) ApplySettings(GraphicalSettings::CurrentProfile());
}

void URPCameraSettings::ApplySettings(ProfileType profile) {
    const UrpCameraStr* settings = nullptr;
    switch (profile) {
        case ProfileType::Low: settings = &low; break;
        case ProfileType::Medium: settings = &medium; break;
        case ProfileType::High: settings = &high; break;
    }
    // The pointer stays null for a value outside the enumeration; throwing here leaves
    // currentProfile as it was.
    if (!settings)
        throw std::out_of_range("profile: " + std::to_string(static_cast<int>(profile)) +
                                " is not Low (0), Medium (1) or High (2)");
    platform::Camera* camera = _cameraData.Get();
    // Leaving before currentProfile changes keeps the profile unapplied, so Update can still apply
    // it once there is a camera.
    if (!camera) return;
    currentProfile = profile;
    camera->renderData.postProcessing = settings->postProcessing;
    camera->renderData.antialiasing = settings->antialiasingMode;
    camera->renderData.antialiasingQuality = settings->antialiasingQuality;
}

}  // namespace tarnhold
