#pragma once
// The quality profile and the diagnostics in the scenes: what a scene builder adds so that the
// renderer runs the configuration chosen for the device.
//
//   AddGraphicalSettings()       the one GraphicalSettings (kept across scenes) with the renderer
//                                configurations of content/resources/Graphics; a renderer that
//                                runs none gets the Low one until the choice is made
//   AddCameraSettings(camera)    the camera follows the profile's antialiasing and post-processing
//   AddScreenFit()               fits the canvas scalers built so far to the screen's shape
//   BuildDiagnostics()           the device figures and frame rate over the interface, hidden until
//                                F3 (or --diagnostics); kept across scenes

namespace platform {
class GameObject;
}

namespace tarnhold {
class DiagnosticsOverlay;
}

namespace tarnhold::content {

void AddGraphicalSettings();
void AddCameraSettings(platform::GameObject& camera);
void AddScreenFit();
DiagnosticsOverlay& BuildDiagnostics();

}  // namespace tarnhold::content
