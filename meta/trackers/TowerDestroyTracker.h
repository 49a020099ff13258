#pragma once
// TowerDestroyTracker: counts destroyed towers of either base, by kind and, optionally, level.

#include "battlefield/TowerData.h"
#include "meta/quests/QvObjectiveProgressTracker.h"
#include "meta/trackers/TrackingTower.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct TowerDestroyTrackerSettings {
    /// The script default of 0 is never meant to ship: definitions must set a target of 1 or more.
    int numberOfTowersForObjectiveCompletion = 0;
    TrackingTower trackingTower = TrackingTower::Both;
    bool idFilter = false;
    int towerId = 1;

    TARNHOLD_JSON_RECORD(TowerDestroyTrackerSettings, numberOfTowersForObjectiveCompletion, trackingTower, idFilter, towerId)
    void Validate() const;
    /// The kind and level filters; the tower's side is not considered.
    bool Counts(const TowerData& tower) const;
};

class TowerDestroyTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker,
                                 public TowerDestroyTrackerSettings {
public:
    using Settings = TowerDestroyTrackerSettings;
    static constexpr std::string_view kTypeName = "TowerDestroyTracker";

    int Count() const { return _destroyCount; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTowerDestroy(const TowerData& tower, bool isEnemyTower);

    int _destroyCount = 0;
};

}  // namespace tarnhold
