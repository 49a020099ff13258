#pragma once
// BattleButton: ends the building phase and starts the battle. The Button on this component's
// object calls Battle() (attached when the component wakes); `audioSource` is the click sound.
// Give the object the name "BattleButton".

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
}

namespace tarnhold {

class BattleButton final : public platform::Component {
public:
    platform::Ref<platform::AudioSource> audioSource;

    /// In order: towers start spawning, the main panel goes, the player's tiles hide, dragging
    /// stops, the fast-forward control and progress are announced, tutorial stage 0 or 1 moves on
    /// by one, the click sound plays, and the publisher SDK hears that the game started at the
    /// current level number.
    void Battle();

    void Awake() override;
};

}  // namespace tarnhold
