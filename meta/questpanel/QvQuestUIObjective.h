#pragma once
// One objective slot of a quest row: a completion icon, a progress fill and a text. Slots are
// authored in the row template; a quest fills as many as it has objectives.

#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace Quorvel::Systems::Quest {

struct QvQuestUIObjective {
    platform::Ref<platform::UiImage> icon;
    platform::Sprite completedSprite;
    platform::Sprite inCompletedSprite;
    platform::Ref<platform::UiImage> progress;
    platform::Ref<platform::Text> text;

    void SetText(const std::string& textToSet) const;
    void UpdateProgress(float fillAmount) const;
    /// With an icon: the completed or the open sprite; a completed objective's fill shows full.
    void UpdateIcon(bool objectiveComplete) const;
};

}  // namespace Quorvel::Systems::Quest
