#pragma once
// One row of the quest panel: title, icon, description, objective slots, the overall progress,
// the reward amounts, and a claim button (a finished quest) or a go button (one still open).
// Rows are made from the panel's row template each time the panel opens.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "meta/questpanel/QvQuestClaimButton.h"
#include "meta/questpanel/QvQuestGoButton.h"
#include "meta/questpanel/QvQuestUIObjective.h"
#include "meta/quests/QvQuestSo.h"
#include "kit/ui/QvCostText.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <memory>
#include <vector>

namespace Quorvel::Systems::Quest {

class QvQuestUI : public platform::Component, public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    std::shared_ptr<QvQuestSo> quest;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> description;
    platform::Ref<platform::UiImage> icon;
    /// The template's objective slots, in order.
    std::vector<QvQuestUIObjective> objectives;
    /// Fill of the quest's overall progress.
    platform::Ref<platform::UiImage> progressSlider;
    platform::Ref<QvQuestGoButton> goButton;
    platform::Ref<QvQuestClaimButton> claimButton;
    platform::Ref<platform::GameObject> pointsRewardHolder;
    platform::Ref<platform::GameObject> gemsRewardHolder;
    platform::Ref<UI::QvCostText> pointsRewardText;
    platform::Ref<UI::QvCostText> gemsRewardText;

    /// The row's and its claim button's quest. The two buttons' objects are named
    /// "QuestClaimButton:<id>" and "QuestGoButton:<id>", so a scenario can press them by name.
    void SetQuest(std::shared_ptr<QvQuestSo> questToSet);
    /// Title, icon, description, objectives, progress, buttons, rewards, in that order.
    void UpdateUI();
    void UpdateTitle();
    void UpdateIcon();
    void UpdateDescription();
    void UpdateObjectives();
    /// The mean of the objectives' progress; a quest without objectives shows an empty bar.
    void UpdateProgress();
    void UpdateButtons();
    void UpdateRewards();

    void OnEnable() override;
    void OnDisable() override;
    /// Only this row's own claim (or go) button, active and enabled, is honoured.
    void OnQvEvent(Events::QvUIButtonEvent e) override;
};

}  // namespace Quorvel::Systems::Quest
