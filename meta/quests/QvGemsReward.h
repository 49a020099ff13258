#pragma once
// Gems: announced to whoever keeps a gem balance. This game keeps none, so a gems reward only
// shows on the quest row and raises its notification.

#include "game/Notification.h"
#include "meta/quests/QvRewardBase.h"

namespace Quorvel::Systems::Quest {

class QvGemsReward final : public QvRewardBase {
public:
    int gems = 0;

    explicit QvGemsReward(int gems = 0) : gems(gems) {}

    /// Raises OnGettingGemsReward(gems); nothing else.
    void ApplyReward() const override;

    static inline tarnhold::Notification<int> OnGettingGemsReward;
};

}  // namespace Quorvel::Systems::Quest
