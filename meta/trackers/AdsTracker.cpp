/*
 * Feeds the ad-shown notification of GameManager into a quest objective's count, restored in Init
 * and measured against the configured target.
 */
#include "meta/trackers/AdsTracker.h"

#include "game/GameManager.h"
#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

void AdsTrackerSettings::Validate() const { trackerchecks::RequireTarget("adsTargetForObjectiveCompletion", adsTargetForObjectiveCompletion); }

void AdsTracker::Init() { _adsWatched = RestoredCount(adsTargetForObjectiveCompletion); }

void AdsTracker::OnEnable() { GameManager::OnAdsShown += {this, &AdsTracker::OnAdsShown}; }

// Names the same object and method as OnEnable, so the entry removed is the one added.
void AdsTracker::OnDisable() { GameManager::OnAdsShown -= {this, &AdsTracker::OnAdsShown}; }

void AdsTracker::OnAdsShown() { CountOne(_adsWatched, adsTargetForObjectiveCompletion); }

}  // namespace tarnhold
