#pragma once
// TowerMergeTracker: counts merges, by the kind and, optionally, the level that was merged.

#include "battlefield/TowerData.h"
#include "meta/quests/QvObjectiveProgressTracker.h"
#include "meta/trackers/TrackingTower.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct TowerMergeTrackerSettings {
    int numberOfMergesForObjectiveCompletion = 10;
    TrackingTower trackingTower = TrackingTower::Both;
    bool idFilter = false;
    int towerId = 1;

    TARNHOLD_JSON_RECORD(TowerMergeTrackerSettings, numberOfMergesForObjectiveCompletion, trackingTower, idFilter, towerId)
    void Validate() const;
    /// The kind and level filters; the tower's side is not considered.
    bool Counts(const TowerData& tower) const;
};

class TowerMergeTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker,
                                 public TowerMergeTrackerSettings {
public:
    using Settings = TowerMergeTrackerSettings;
    static constexpr std::string_view kTypeName = "TowerMergeTracker";

    int Count() const { return _mergeCount; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTowerMerge(const TowerData& tower, bool isEnemyTower);

    int _mergeCount = 0;
};

}  // namespace tarnhold
