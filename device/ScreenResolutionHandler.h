#pragma once
// ScreenResolutionHandler: when created, fits every canvas scaler of the loaded scenes to the
// screen's shape by choosing whether the interface scales with the screen's width or its height:
//   portrait (or upside-down) allowed   height when width / height >= 0.69, else width
//   landscape only                      height when width / height >  1.35, else width
//   neither                             width
// Put it after the canvases in a scene: it fits the scalers that exist when it wakes.

#include "platform/core/Component.h"

namespace tarnhold {

class ScreenResolutionHandler final : public platform::Component {
public:
    static constexpr float kPortraitHeightAspect = 0.69f;
    static constexpr float kLandscapeHeightAspect = 1.35f;

    /// The last handler created; nullptr when none or once it is destroyed.
    static ScreenResolutionHandler* Instance();

    /// 0 (scale by width) or 1 (scale by height) for a screen of that aspect (width / height)
    /// under the device's allowed orientations.
    static float MatchFor(float aspect);
    /// Applies the fit to every canvas scaler, active or not, in the loaded scenes.
    void setCanvasScalers();

    void Awake() override;

private:
    static inline platform::Handle s_instance;
};

}  // namespace tarnhold
