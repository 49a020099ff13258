/*
 * Advances a quest objective as towers are merged. Init takes the starting count from
 * RestoredCount, and between OnEnable and OnDisable the static merge event feeds a handler that
 * filters first and counts second.
 */
#include "meta/trackers/TowerMergeTracker.h"

#include "battlefield/Tower.h"
#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

void TowerMergeTrackerSettings::Validate() const {
    trackerchecks::RequireTarget("numberOfMergesForObjectiveCompletion", numberOfMergesForObjectiveCompletion);
    trackerchecks::RequireChoice("trackingTower", trackingTower, 3);
}

bool TowerMergeTrackerSettings::Counts(const TowerData& tower) const {
    // With idFilter off, towerId is ignored. With it on, both tests must pass: Both with towerId 3
    // accepts either kind, but only id 3.
    return tarnhold::Counts(trackingTower, tower.towerType) && (!idFilter || tower.towerId == towerId);
}

void TowerMergeTracker::Init() {
    _mergeCount = RestoredCount(numberOfMergesForObjectiveCompletion);
}

void TowerMergeTracker::OnEnable() { Tower::OnTowerMerge += {this, &TowerMergeTracker::OnTowerMerge}; }

void TowerMergeTracker::OnDisable() { Tower::OnTowerMerge -= {this, &TowerMergeTracker::OnTowerMerge}; }

void TowerMergeTracker::OnTowerMerge(const TowerData& tower, bool) {
    if (!Settings::Counts(tower)) return;
    CountOne(_mergeCount, numberOfMergesForObjectiveCompletion);
}

}  // namespace tarnhold
