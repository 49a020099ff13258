/*
 * Shows the current level number behind a prefix on one text label. It listens to the hub only
 * while enabled, and writes the label directly in the event handler, with no per-frame work.
 */
#include "levels/LevelNumberInfo.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace tarnhold {

void LevelNumberInfo::OnEnable() {
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) {
        hub->OnUpdateLevelInfo += {this, &LevelNumberInfo::UpdateLevelInfo};
    } else {
        platform::Log::Error("LevelNumberInfo on '{}': no GameplayEvents hub; the level number will not follow",
                             GetGameObject().GetName());
    }
}

// Mirrors OnEnable, so enabling again does not leave two subscriptions; a hub that is already gone
// needs no removal.
void LevelNumberInfo::OnDisable() {
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance())
        hub->OnUpdateLevelInfo -= {this, &LevelNumberInfo::UpdateLevelInfo};
}

void LevelNumberInfo::UpdateLevelInfo() {
    if (platform::Text* label = text.Get()) {
        label->SetText(prefix + std::to_string(GameManager::CurrentLevelNumber()));
    } else {
        platform::Log::Warning("LevelNumberInfo on '{}': no text label set", GetGameObject().GetName());
    }
}

}  // namespace tarnhold
