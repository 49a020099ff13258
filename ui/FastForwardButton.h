#pragma once
// FastForwardButton: cycles the battle speed factor GameManager::FastForward through 1, 2, 3 and
// back to 1. The factor never touches the engine's time scale: units and towers apply it
// themselves. The Button on this component's object calls FastForwardButtonPressed() (attached
// when the component wakes); a control that should only speed up spawning calls
// FastSpawningButtonPressed() instead. Give the object the name "FastForwardButton".

#include "platform/core/Component.h"

namespace tarnhold {

class FastForwardButton final : public platform::Component {
public:
    /// 2 after 1, 3 after 2, 1 after 3; anything outside 1..3 becomes 1.
    static int NextSpeed(int current);

    /// Advances the factor, then raises OnFastForwardValueChanged (units and towers follow).
    void FastForwardButtonPressed();
    /// Advances the same factor, then raises OnFastSpawningValueChanged (only towers follow).
    void FastSpawningButtonPressed();

    void Awake() override;

private:
    /// False when there is no controller to hold the factor.
    bool Advance(const char* what);
};

}  // namespace tarnhold
