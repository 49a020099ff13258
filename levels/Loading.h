#pragma once
// Loading: the loading panel's filling bar.
//
// In the gameplay scene it covers the first level load after the application starts: the level
// loader waits for LoadingComplete before it sets the battle up. In the start-up scene, with
// `sceneSwitch` on, the same component loads `sceneName` in the background and switches to it
// once both the load and the bar are ready.
//
//   OnEnable   LoadingComplete false, fill 0 (so showing the panel restarts the bar)
//   Update     fill += (1 - fill) * clamp(fillingSpeed * frame seconds, 0, 1) until the fill
//              reaches 0.99, which counts as full: fill 1, LoadingComplete true
//   Start      with sceneSwitch: SwitchScene after 1 s
// SwitchScene: load `sceneName` replacing the loaded scenes, activation held back; wait for the
// load to stand at 0.9 and for the bar; run the start-up task step (one frame); wait
// `delayBeforeSwitching`; let the load activate. Every wait is game time.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string>

namespace platform {
class UiImage;
}

namespace tarnhold {

class Loading final : public platform::Component {
public:
    /// The bar; without one the fill is still kept, so the level load is gated the same.
    platform::Ref<platform::UiImage> lightImg;
    /// Share of the remaining gap closed per second of game time.
    float fillingSpeed = 5.0f;
    /// Only in the start-up scene: switch to `sceneName` once loaded.
    bool sceneSwitch = false;
    /// Game seconds between "ready" and the switch.
    float delayBeforeSwitching = 2.0f;
    /// The scene to switch to (the gameplay scene).
    std::string sceneName;

    /// True once the bar is full; false again each time the component is enabled.
    bool LoadingComplete() const { return _loadingComplete; }
    /// The bar's fill, 0 to 1.
    float Fill() const { return _fill; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    platform::Routine SwitchScene();
    /// The place for start-up work before the switch; it only waits one frame.
    platform::Routine TaskStep();
    void ShowFill();

    bool _loadingComplete = false;
    float _fill = 0.0f;
};

}  // namespace tarnhold
