/*
 * Keeps two level labels and a fill image in step with the game. The event handler only resets the
 * fill and raises a flag; Update does the text work in a later frame and lowers the flag once the
 * labels are written. FillImage runs apart from this and animates the same image.
 */
#include "levels/LevelInfo.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace tarnhold {

void LevelInfo::OnEnable() {
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) {
        hub->OnUpdateLevelInfo += {this, &LevelInfo::UpdateLevelInfo};
    } else {
        platform::Log::Error("LevelInfo on '{}': no GameplayEvents hub; the level strip will not follow",
                             GetGameObject().GetName());
    }
}

void LevelInfo::OnDisable() {
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance())
        hub->OnUpdateLevelInfo -= {this, &LevelInfo::UpdateLevelInfo};
}

void LevelInfo::UpdateLevelInfo() {
    _canUpdateLevelInfo = true;
    FillIn(0.15f);
}

void LevelInfo::Update() {
    if (!_canUpdateLevelInfo) return;
    if (!currentLevelTxt) {
        currentLevelTxt = GetComponent<platform::Text>();
        // The flag stays up, so the text is written in a later frame, or the lookup is tried again
        // if it found nothing.
        return;
    }
    const int number = GameManager::CurrentLevelNumber();
    // Returns with the flag still up, so Update goes on comparing each frame until the number
    // changes.
    if (_currentLevel == number) return;
    _currentLevel = number;
    currentLevelTxt->SetText(std::to_string(_currentLevel));
    // Widened so the stored number at its largest still shows one more, not a wrapped value.
    if (platform::Text* next = nextLevelTxt.Get()) next->SetText(std::to_string(static_cast<long long>(_currentLevel) + 1));
    _canUpdateLevelInfo = false;
}

void LevelInfo::FillImage() {
    // Ends a running fill first, so two tweens never drive the image together; the new one starts
    // from the amount reached so far.
    platform::Tweens::Kill(GetGameObject());
    const float from = fillingImage ? fillingImage->GetFillAmount() : 0.0f;
    // The callback holds a Ref, not a bare pointer, so a step after this component is gone does
    // nothing.
    platform::Tweens::Value(from, 1.0f, 0.3f, [self = platform::Ref<LevelInfo>(this)](float value) {
        if (LevelInfo* info = self.Get()) info->FillIn(value);
    }, GetGameObject());
}

void LevelInfo::FillIn(float amount) {
    if (platform::UiImage* image = fillingImage.Get()) image->SetFillAmount(amount);
}

}  // namespace tarnhold
