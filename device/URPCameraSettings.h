#pragma once
// URPCameraSettings: fits one camera's antialiasing and post-processing to the chosen quality
// profile. Every frame it compares the profile it last applied with GraphicalSettings'
// CurrentProfile and writes the settings of that profile to the camera only when they differ, so
// a camera whose scene settings already suit the profile (by default: any camera on a Low device)
// is never written.
//
// Defaults (technique, quality, post-processing):
//   low     none, low,    off
//   medium  none, low,    on
//   high    fast, medium, on

#include "device/ProfileType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace tarnhold {

struct UrpCameraStr {
    platform::AntialiasingMode antialiasingMode = platform::AntialiasingMode::None;
    platform::AntialiasingQuality antialiasingQuality = platform::AntialiasingQuality::Low;
    bool postProcessing = false;
};

class URPCameraSettings final : public platform::Component {
public:
    UrpCameraStr low{platform::AntialiasingMode::None, platform::AntialiasingQuality::Low, false};
    UrpCameraStr medium{platform::AntialiasingMode::None, platform::AntialiasingQuality::Low, true};
    UrpCameraStr high{platform::AntialiasingMode::Fast, platform::AntialiasingQuality::Medium, true};
    /// The camera written to; the camera on the same object when the scene sets none.
    platform::Ref<platform::Camera> _cameraData;
    /// The profile whose settings the camera has.
    ProfileType currentProfile = ProfileType::Low;

    /// Writes the profile's settings to the camera and remembers the profile. A value outside
    /// the enumeration throws std::out_of_range naming "profile", and nothing is written.
    void ApplySettings(ProfileType profile);

    void Start() override;
    void Update() override;
};

}  // namespace tarnhold
