#pragma once
// The gameplay scene's interface: the HUD canvas with its panels, controls and tutorial hands,
// the loading panel, the transition overlay, and the floating canvas for health bars and reward
// labels. Laid out on a 1080 x 1920 portrait reference matched on width, so taller screens
// (9:19.5) only add room between the top bar and the bottom controls.

#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Canvas;
class GameObject;
}  // namespace platform

namespace Quorvel::Systems::OfflineEarning {
class OfflineEarningPanel;
}

namespace tarnhold {
class Loading;
class Loading2;
class UIManager;
}  // namespace tarnhold

namespace tarnhold::content {

struct Hud {
    platform::Ref<UIManager> uiManager;
    platform::Ref<Loading> loading;
    platform::Ref<Loading2> loading2;
    /// Screen canvas under the HUD for health bars and reward labels.
    platform::Ref<platform::Canvas> floatingCanvas;
    /// The button click sound every control shares.
    platform::Ref<platform::AudioSource> clickSound;
    /// The panel the offline earning manager offers its payment on (MetaHud.h).
    platform::Ref<Quorvel::Systems::OfflineEarning::OfflineEarningPanel> offlineEarningPanel;
};

/// Builds the interface in the scene being built. The UIManager's references are all set; the
/// result panels' buttons call the registered GameManager when pressed.
Hud BuildHud();

}  // namespace tarnhold::content
