/*
 * Maps the type name in a quest definition to code that builds the matching tracker prototype. One
 * template reader is instantiated per tracker class and its address stored beside the class's name
 * in a constant table, which lookups search from front to back.
 */
#include "meta/trackers/TrackerKinds.h"

#include "meta/quests/DefinitionReading.h"
#include "meta/trackers/AdBasedAgentTowerTracker.h"
#include "meta/trackers/AdBasedDinoTowerTracker.h"
#include "meta/trackers/AdsTracker.h"
#include "meta/trackers/AgentDeathTracker.h"
#include "meta/trackers/ConsecutiveWinTracker.h"
#include "meta/trackers/RewardedAdsTracker.h"
#include "meta/trackers/TowerDestroyTracker.h"
#include "meta/trackers/TowerMergeTracker.h"
#include "meta/trackers/TowerPlacementTracker.h"
#include "meta/trackers/WinLevelTracker.h"

#include <algorithm>
#include <array>

namespace tarnhold {

namespace {

using Quorvel::Systems::Quest::QvTrackerPrototype;
using Quorvel::Systems::Quest::QvTrackerPrototypeOf;

template <class Tracker>
std::shared_ptr<const QvTrackerPrototype> Read(const platform::JsonValue& json) {
    using Settings = typename Tracker::Settings;
    // Default settings are turned into JSON to supply the accepted member names; "type" is added
    // because it selects the tracker and is not one of its settings.
    Quorvel::Systems::Quest::definition::RequireKnownMembers(json, platform::ToJsonValue(Settings{}), {"type"});
    Settings settings;
    from_json(json, settings);
    // Checked before the prototype is made, so refused values never reach one.
    settings.Validate();
    return std::make_shared<QvTrackerPrototypeOf<Tracker>>(settings);
}

template <class Tracker>
constexpr TrackerKind Kind() {
    return TrackerKind{Tracker::kTypeName, &Read<Tracker>};
}

// The table has static storage, so the span and pointers handed out stay valid. A new tracker
// needs an entry here to be found.
constexpr std::array kKinds = {
    Kind<AdBasedAgentTowerTracker>(), Kind<AdBasedDinoTowerTracker>(), Kind<AdsTracker>(),
    Kind<RewardedAdsTracker>(),       Kind<AgentDeathTracker>(),       Kind<ConsecutiveWinTracker>(),
    Kind<TowerDestroyTracker>(),      Kind<TowerMergeTracker>(),       Kind<TowerPlacementTracker>(),
    Kind<WinLevelTracker>(),
};

}  // namespace

std::span<const TrackerKind> TrackerKinds() { return kKinds; }

const TrackerKind* FindTrackerKind(std::string_view name) {
    auto it = std::find_if(kKinds.begin(), kKinds.end(), [name](const TrackerKind& k) { return k.name == name; });
    return it == kKinds.end() ? nullptr : &*it;
}

}  // namespace tarnhold
