/*
 * Advances a quest objective from agent events instead of a static tower event. The tracker itself
 * is the listener, registered between OnEnable and OnDisable, and OnQvEvent narrows the stream to
 * spawns that are not the enemy's before applying the settings' filters.
 */
#include "meta/trackers/TowerPlacementTracker.h"

#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

using Quorvel::Events::AgentEvent;

void TowerPlacementTrackerSettings::Validate() const {
    trackerchecks::RequireTarget("numberOfTowersForObjectiveCompletion", numberOfTowersForObjectiveCompletion);
    trackerchecks::RequireChoice("trackingPrefs", trackingPrefs, 3);
}

bool TowerPlacementTrackerSettings::Counts(const TowerData& tower) const {
    // An unlisted preference value makes this false, so nothing would count; Validate keeps such
    // values out of definitions.
    const bool kind = trackingPrefs == TrackingTower::Both ||
                      (trackingPrefs == TrackingTower::Agent && tower.towerType == TowerType::AgentTower) ||
                      (trackingPrefs == TrackingTower::Dragon && tower.towerType == TowerType::DinoTower);
    return kind && (!towerIdFilter || tower.towerId == towerId);
}

void TowerPlacementTracker::Init() {
    _towerSpawned = RestoredCount(numberOfTowersForObjectiveCompletion);
}

void TowerPlacementTracker::OnEnable() { Quorvel::Events::QvEventStartListening<AgentEvent>(this); }

void TowerPlacementTracker::OnDisable() { Quorvel::Events::QvEventStopListening<AgentEvent>(this); }

void TowerPlacementTracker::OnQvEvent(AgentEvent e) {
    // The side is tested here because Counts sees only kind and id.
    if (e.Event != Quorvel::Events::AgentEvents::Spawn || e.IsEnemyAgent) return;
    if (!Settings::Counts(e.AgentTowerData)) return;
    CountOne(_towerSpawned, numberOfTowersForObjectiveCompletion);
}

}  // namespace tarnhold
