/*
 * Offers two independent switches for a purchase button: EnableButton and DisableButton show or
 * hide the object that carries it, while EnableInteraction and DisableInteraction leave it in
 * place and change whether it takes clicks, with the label's alpha following.
 */
#include "ui/TowerButtonBase.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void TowerButtonBase::EnableButton() {
    if (platform::Button* b = button.Get()) b->GetGameObject().SetActive(true);
}

void TowerButtonBase::DisableButton() {
    if (platform::Button* b = button.Get()) b->GetGameObject().SetActive(false);
}

void TowerButtonBase::EnableInteraction() {
    if (platform::Button* b = button.Get()) {
        b->SetInteractable(true);
    } else {
        platform::Log::Error("{}: 'button' is not set, so it could not be made pressable", Describe());
    }
    // Runs even when `button` is missing: that case is only logged, and the label still changes.
    SetTextAlpha(1.0f);
}

void TowerButtonBase::DisableInteraction() {
    if (platform::Button* b = button.Get()) {
        b->SetInteractable(false);
    } else {
        platform::Log::Error("{}: 'button' is not set, so it could not be greyed out", Describe());
    }
    SetTextAlpha(kDisabledTextAlpha);
}

void TowerButtonBase::PlayClickSound() const { uisupport::PlayClick(audioSource); }

void TowerButtonBase::SetTextAlpha(float alpha) const {
    if (platform::Text* label = text.Get()) label->SetAlpha(alpha);
}

}  // namespace tarnhold
