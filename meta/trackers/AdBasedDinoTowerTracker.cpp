/*
 * Advances a quest objective each time DinoTowerButtonRewarded reports a tower gained through an
 * ad. The count is restored in Init and passed on with its target at each report.
 */
#include "meta/trackers/AdBasedDinoTowerTracker.h"

#include "ui/DinoTowerButtonRewarded.h"
#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

void AdBasedDinoTowerTrackerSettings::Validate() const { trackerchecks::RequireTarget("dinoTowersForObjectiveCompletion", dinoTowersForObjectiveCompletion); }

void AdBasedDinoTowerTracker::Init() { _dinoTowersSpawned = RestoredCount(dinoTowersForObjectiveCompletion); }

// The event says Dragon, but it belongs to the dino tower button and feeds the dino count.
void AdBasedDinoTowerTracker::OnEnable() { DinoTowerButtonRewarded::OnDragonSpawnByWatchingAd += {this, &AdBasedDinoTowerTracker::OnDragonSpawnByWatchingAd}; }

void AdBasedDinoTowerTracker::OnDisable() { DinoTowerButtonRewarded::OnDragonSpawnByWatchingAd -= {this, &AdBasedDinoTowerTracker::OnDragonSpawnByWatchingAd}; }

void AdBasedDinoTowerTracker::OnDragonSpawnByWatchingAd() { CountOne(_dinoTowersSpawned, dinoTowersForObjectiveCompletion); }

}  // namespace tarnhold
