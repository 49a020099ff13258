#include "meta/quests/QvPointsReward.h"

#include "ui/UiSupport.h"

namespace Quorvel::Systems::Quest {

void QvPointsReward::ApplyReward() const {
    tarnhold::uisupport::AddToStorageCash(points);
    OnGettingPointsReward.Invoke(points);
}

platform::JsonValue QvPointsReward::ToJsonValue() const {
    return platform::JsonValue{{"type", "QvPointsReward"}, {"points", points}};
}

}  // namespace Quorvel::Systems::Quest
