#pragma once
// AgentTowerButtonRewarded: a free agent tower for a watched advertisement (RewardedTowerButton).
// Its hot deal is granted at most once for the life of the button.

#include "game/Notification.h"
#include "ui/RewardedTowerButton.h"

namespace tarnhold {

class AgentTowerButtonRewarded final : public RewardedTowerButton {
public:
    /// Raised once per free agent tower granted (quest objectives count watched advertisements).
    static inline Notification<> OnAgentSpawnByWatchingAd;

    /// The click.
    void AddAgentTowerRewarded();

    void Awake() override;
    /// Shuffles the hot deal.
    void OnEnable() override;

protected:
    void GrantTower() override;
    void AdvanceTutorial() override;
};

}  // namespace tarnhold
