/*
 * Turns one JSON object into a points or gems reward, chosen by its "type" text. Member names are
 * checked against both kinds together first, then against the chosen kind alone.
 */
#include "meta/quests/QvRewardBase.h"

#include "meta/quests/DefinitionReading.h"
#include "meta/quests/QvGemsReward.h"
#include "meta/quests/QvPointsReward.h"

namespace Quorvel::Systems::Quest {

std::shared_ptr<const QvRewardBase> QvRewardBase::FromJson(const platform::JsonValue& json) {
    std::string type;
    definition::RequireKnownMembers(json, {"type", "points", "gems"});
    definition::Read(json, "type", type);
    if (type == "QvPointsReward") {
        // Narrower than the check above: a "QvPointsReward" that also has "gems" passes the first
        // and is refused here.
        definition::RequireKnownMembers(json, {"type", "points"});
        auto reward = std::make_shared<QvPointsReward>();
        definition::Read(json, "points", reward->points);
        // An amount of 0 is accepted; -1 throws.
        definition::RequireAtLeast("points", reward->points, 0);
        return reward;
    }
    if (type == "QvGemsReward") {
        definition::RequireKnownMembers(json, {"type", "gems"});
        auto reward = std::make_shared<QvGemsReward>();
        definition::Read(json, "gems", reward->gems);
        definition::RequireAtLeast("gems", reward->gems, 0);
        return reward;
    }
    throw platform::JsonFieldError("type", "must be \"QvPointsReward\" or \"QvGemsReward\", not \"" + type + "\"");
}

}  // namespace Quorvel::Systems::Quest
