/*
 * Passes the gem amount to subscribers, changing no balance itself.
 */
#include "meta/quests/QvGemsReward.h"

namespace Quorvel::Systems::Quest {

void QvGemsReward::ApplyReward() const { OnGettingGemsReward.Invoke(gems); }

}  // namespace Quorvel::Systems::Quest
