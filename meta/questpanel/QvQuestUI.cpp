/*
 * Fills one quest row from its quest and answers the row's claim and go buttons. SetQuest has to
 * come before UpdateUI, because the update helpers use `quest` without a check and rely on their
 * caller having ruled out null. Widgets that are not set are skipped. While enabled, the row hears
 * button events from the shared bus and must pick out its own.
 */
#include "meta/questpanel/QvQuestUI.h"

#include "framework/events/QvEventManager.h"
#include "meta/questpanel/QvQuestUIManager.h"
#include "meta/quests/QvQuestManager.h"
#include "platform/log/Log.h"

#include <string>

namespace Quorvel::Systems::Quest {

void QvQuestUI::SetQuest(std::shared_ptr<QvQuestSo> questToSet) {
    quest = std::move(questToSet);
    // Done before the null check, so clearing the row's quest clears the button's as well.
    if (QvQuestClaimButton* claim = claimButton.Get()) claim->SetQuest(quest);
    if (!quest) return;
    const std::string id = std::to_string(quest->id);
    // Quest 7 gives "QuestClaimButton:7", which tells the rows' buttons apart by name.
    if (QvQuestClaimButton* claim = claimButton.Get()) claim->GetGameObject().SetName("QuestClaimButton:" + id);
    if (QvQuestGoButton* go = goButton.Get()) go->GetGameObject().SetName("QuestGoButton:" + id);
}

void QvQuestUI::UpdateUI() {
    if (!quest) {
        platform::Log::Warning("{}: no quest to show", Describe());
        return;
    }
    UpdateTitle();
    UpdateIcon();
    UpdateDescription();
    UpdateObjectives();
    UpdateProgress();
    UpdateButtons();
    UpdateRewards();
}

void QvQuestUI::UpdateTitle() {
    if (platform::Text* label = title.Get()) label->SetText(quest->title);
}

void QvQuestUI::UpdateIcon() {
    platform::UiImage* image = icon.Get();
    // A quest without an icon leaves the image's present sprite in place.
    if (image && quest->icon.IsSet()) image->SetSprite(quest->icon);
}

void QvQuestUI::UpdateDescription() {
    if (platform::Text* label = description.Get()) label->SetText(quest->description);
}

void QvQuestUI::UpdateObjectives() {
    // Pairs widgets and objectives by index up to the shorter list. An objective beyond the last
    // widget is not drawn here but still counts in the progress bar.
    for (std::size_t i = 0; i < objectives.size() && i < quest->objectives.size(); ++i) {
        const auto& objective = quest->objectives[i];
        if (!objective) continue;
        objectives[i].SetText(objective->objectiveDescription);
        objectives[i].UpdateProgress(objective->currentProgress);
        objectives[i].UpdateIcon(objective->isCompleted);
    }
}

void QvQuestUI::UpdateProgress() {
    platform::UiImage* slider = progressSlider.Get();
    if (!slider) return;
    // Returns early because the average below would otherwise divide by zero.
    if (quest->objectives.empty()) {
        slider->SetFillAmount(0.0f);
        return;
    }
    float sum = 0.0f;
    // A null entry adds nothing but stays in the divisor: 1, 0.5 and a null give 1.5 / 3 = 0.5.
    for (const auto& objective : quest->objectives)
        if (objective) sum += objective->currentProgress;
    slider->SetFillAmount(sum / static_cast<float>(quest->objectives.size()));
}

void QvQuestUI::UpdateButtons() {
    QvQuestClaimButton* claim = claimButton.Get();
    QvQuestGoButton* go = goButton.Get();
    if (quest->isComplete) {
        if (claim) {
            claim->EnableButton();
            // A claimed quest keeps its claim button enabled but passes false here; the go button
            // is disabled for every completed quest.
            claim->ActivateButton(!quest->isClaimed);
        }
        if (go) go->DisableButton();
    } else {
        if (claim) claim->DisableButton();
        if (go) {
            go->EnableButton();
            go->ActivateButton(true);
        }
    }
}

void QvQuestUI::UpdateRewards() {
    const bool points = quest->HasPointsReward();
    // Set in both cases, so a row refreshed with a quest without points hides a holder shown
    // earlier.
    if (platform::GameObject* holder = pointsRewardHolder.Get()) holder->SetActive(points);
    if (points) {
        const int value = quest->GetPointsRewardsValue();
        if (UI::QvCostText* label = pointsRewardText.Get()) label->SetText(value, true);
        platform::Log::Info("{}", value);
    }
    const bool gems = quest->HasGemsReward();
    if (platform::GameObject* holder = gemsRewardHolder.Get()) holder->SetActive(gems);
    if (gems)
        if (UI::QvCostText* label = gemsRewardText.Get()) label->SetText(quest->GetGemsRewardsValue(), true);
}

void QvQuestUI::OnEnable() { Events::QvEventStartListening<Events::QvUIButtonEvent>(this); }

void QvQuestUI::OnDisable() { Events::QvEventStopListening<Events::QvUIButtonEvent>(this); }

void QvQuestUI::OnQvEvent(Events::QvUIButtonEvent e) {
    UI::QvUIButton* pressed = e.ButtonType.Get();
    if (!pressed || !quest) return;
    if (dynamic_cast<QvQuestClaimButton*>(pressed)) {
        QvQuestClaimButton* own = claimButton.Get();
        // The type only says that some row's claim button was pressed; the pointer comparison
        // limits the claim to this row.
        if (own == pressed && own->IsActiveAndEnabled()) {
            QvQuestManager::Instance().Claim(quest);
            // Runs after Claim so that the buttons reflect the quest's state as the manager left
            // it.
            UpdateButtons();
        }
        return;
    }
    if (dynamic_cast<QvQuestGoButton*>(pressed)) {
        QvQuestGoButton* own = goButton.Get();
        if (own == pressed && own->IsActiveAndEnabled())
            if (QvQuestUIManager* ui = QvQuestUIManager::Instance()) ui->DisableQuestPanel();
    }
}

}  // namespace Quorvel::Systems::Quest
