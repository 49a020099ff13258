#include "meta/quests/QvGemsReward.h"

namespace Quorvel::Systems::Quest {

void QvGemsReward::ApplyReward() const { OnGettingGemsReward.Invoke(gems); }

platform::JsonValue QvGemsReward::ToJsonValue() const {
    return platform::JsonValue{{"type", "QvGemsReward"}, {"gems", gems}};
}

}  // namespace Quorvel::Systems::Quest
