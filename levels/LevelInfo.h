#pragma once
// LevelInfo: the HUD's "current level -> next level" strip. On OnUpdateLevelInfo it resets its
// fill to 0.15 and, in the next frames, shows the current level number and the one after it
// once that number differs from what it shows already.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <limits>

namespace platform {
class Text;
class UiImage;
}  // namespace platform

namespace tarnhold {

class LevelInfo final : public platform::Component {
public:
    /// Taken from this object when not set.
    platform::Ref<platform::Text> currentLevelTxt;
    platform::Ref<platform::Text> nextLevelTxt;
    platform::Ref<platform::UiImage> fillingImage;

    void UpdateLevelInfo();
    /// Tweens the fill from where it is to 1 over 0.3 s (replacing a running fill).
    void FillImage();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FillIn(float amount);

    int _currentLevel = std::numeric_limits<int>::min();
    bool _canUpdateLevelInfo = false;
};

}  // namespace tarnhold
