/*
 * Credits the cash before notifying, so subscribers run after the purse was updated.
 */
#include "meta/quests/QvPointsReward.h"

#include "ui/UiSupport.h"

namespace Quorvel::Systems::Quest {

void QvPointsReward::ApplyReward() const {
    tarnhold::uisupport::AddToStorageCash(points);
    OnGettingPointsReward.Invoke(points);
}

}  // namespace Quorvel::Systems::Quest
