#pragma once
// Coins for the player: claimed points go straight into the game's purse.

#include "game/Notification.h"
#include "meta/quests/QvRewardBase.h"

namespace Quorvel::Systems::Quest {

class QvPointsReward final : public QvRewardBase {
public:
    int points = 0;

    explicit QvPointsReward(int points = 0) : points(points) {}

    /// Adds `points` to GameManager::StorageCash (saturating), then raises OnGettingPointsReward.
    void ApplyReward() const override;

    static inline tarnhold::Notification<int> OnGettingPointsReward;
};

}  // namespace Quorvel::Systems::Quest
