/*
 * Advances a quest objective as towers are destroyed. While enabled, the tracker is subscribed to
 * a static tower event; a notification must pass the kind and id filters before CountOne receives
 * the count and the target.
 */
#include "meta/trackers/TowerDestroyTracker.h"

#include "battlefield/Tower.h"
#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

void TowerDestroyTrackerSettings::Validate() const {
    trackerchecks::RequireTarget("numberOfTowersForObjectiveCompletion", numberOfTowersForObjectiveCompletion);
    trackerchecks::RequireChoice("trackingTower", trackingTower, 3);
}

bool TowerDestroyTrackerSettings::Counts(const TowerData& tower) const {
    // The tarnhold:: prefix is needed: a plain Counts would find this one-argument member and hide
    // the free function.
    return tarnhold::Counts(trackingTower, tower.towerType) && (!idFilter || tower.towerId == towerId);
}

void TowerDestroyTracker::Init() {
    _destroyCount = RestoredCount(numberOfTowersForObjectiveCompletion);
}

void TowerDestroyTracker::OnEnable() { Tower::OnTowerDestroy += {this, &TowerDestroyTracker::OnTowerDestroy}; }

void TowerDestroyTracker::OnDisable() { Tower::OnTowerDestroy -= {this, &TowerDestroyTracker::OnTowerDestroy}; }

void TowerDestroyTracker::OnTowerDestroy(const TowerData& tower, bool) {
    if (!Settings::Counts(tower)) return;
    CountOne(_destroyCount, numberOfTowersForObjectiveCompletion);
}

}  // namespace tarnhold
