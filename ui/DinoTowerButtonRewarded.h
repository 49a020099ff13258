#pragma once
// DinoTowerButtonRewarded: a free dino tower for a watched advertisement (RewardedTowerButton).
// Its hot deal may be granted once each time the button is shown.

#include "game/Notification.h"
#include "ui/RewardedTowerButton.h"

namespace tarnhold {

class DinoTowerButtonRewarded final : public RewardedTowerButton {
public:
    /// Raised once per free dino tower granted (quest objectives count watched advertisements).
    static inline Notification<> OnDragonSpawnByWatchingAd;

    /// The click.
    void AddDinoTowerRewarded();

    void Awake() override;
    /// Makes the hot deal available again, then shuffles it.
    void OnEnable() override;

protected:
    void GrantTower() override;
    void AdvanceTutorial() override;
};

}  // namespace tarnhold
