#pragma once
// A reward a quest hands out when it is claimed. Rewards are read-only parts of a quest's
// definition; applying one changes the player's balances, never the reward.

#include "platform/data/Json.h"

#include <memory>
#include <string_view>

namespace Quorvel::Systems::Quest {

class QvRewardBase {
public:
    virtual ~QvRewardBase() = default;
    virtual void ApplyReward() const = 0;

    /// Reads {"type": "QvPointsReward", "points": n} or {"type": "QvGemsReward", "gems": n}.
    /// Throws platform::JsonFieldError naming the member that is wrong (an unknown type, an
    /// amount below 0, a member the kind does not have).
    static std::shared_ptr<const QvRewardBase> FromJson(const platform::JsonValue& json);
};

}  // namespace Quorvel::Systems::Quest
