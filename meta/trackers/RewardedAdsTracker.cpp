/*
 * Moves a quest objective forward on GameManager's rewarded-ad notification, which is separate
 * from the general one that AdsTracker uses. Init restores the count before further ads add to it.
 */
#include "meta/trackers/RewardedAdsTracker.h"

#include "game/GameManager.h"
#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

void RewardedAdsTrackerSettings::Validate() const { trackerchecks::RequireTarget("adsTargetForObjectiveCompletion", adsTargetForObjectiveCompletion); }

void RewardedAdsTracker::Init() { _adsWatched = RestoredCount(adsTargetForObjectiveCompletion); }

void RewardedAdsTracker::OnEnable() { GameManager::OnRewardedAdShown += {this, &RewardedAdsTracker::OnRewardedAdShown}; }

// Undoes OnEnable, so ads shown while the tracker is disabled are not counted.
void RewardedAdsTracker::OnDisable() { GameManager::OnRewardedAdShown -= {this, &RewardedAdsTracker::OnRewardedAdShown}; }

void RewardedAdsTracker::OnRewardedAdShown() { CountOne(_adsWatched, adsTargetForObjectiveCompletion); }

}  // namespace tarnhold
