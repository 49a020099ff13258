#include "meta/questpanel/QvQuestUIObjective.h"

namespace Quorvel::Systems::Quest {

void QvQuestUIObjective::SetText(const std::string& textToSet) const {
    if (platform::Text* label = text.Get()) label->SetText(textToSet);
}

void QvQuestUIObjective::UpdateProgress(float fillAmount) const {
    if (platform::UiImage* fill = progress.Get()) fill->SetFillAmount(fillAmount);
}

void QvQuestUIObjective::UpdateIcon(bool objectiveComplete) const {
    platform::UiImage* image = icon.Get();
    if (!image) return;
    image->SetSprite(objectiveComplete ? completedSprite : inCompletedSprite);
    // Only a completed objective shows full; an open one keeps the fill of its progress.
    if (objectiveComplete) UpdateProgress(1.0f);
}

}  // namespace Quorvel::Systems::Quest
