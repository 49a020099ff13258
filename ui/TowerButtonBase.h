#pragma once
// TowerButtonBase: what the two paid purchase buttons share. The HUD shows, hides, enables and
// greys them out (UIManager); a click only announces the purchase on the hub, and the player base
// charges and builds (PlayerBase).
//
// Scene wiring: `button` is the clickable control (its object is what EnableButton/DisableButton
// show and hide; the derived button's click operation is attached to it when the component
// wakes), `text` the price label that greys out with the button, `audioSource` the click sound.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Button;
class Text;
}  // namespace platform

namespace tarnhold {

class TowerButtonBase : public platform::Component {
public:
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Text> text;
    platform::Ref<platform::AudioSource> audioSource;

    /// Shows / hides the button's object; nothing when `button` is not set.
    void EnableButton();
    void DisableButton();
    /// Accepts clicks; the label keeps its colour with alpha 1.
    void EnableInteraction();
    /// Ignores clicks; label alpha 0.3.
    void DisableInteraction();

    /// Label alpha while the button is greyed out.
    static constexpr float kDisabledTextAlpha = 0.3f;

protected:
    void PlayClickSound() const;
    void SetTextAlpha(float alpha) const;
};

}  // namespace tarnhold
