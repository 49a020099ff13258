/*
 * Advances a quest objective each time AgentTowerButtonRewarded reports an agent tower gained
 * through an ad. Init restores the count, and the subscription lasts from OnEnable to OnDisable.
 */
#include "meta/trackers/AdBasedAgentTowerTracker.h"

#include "ui/AgentTowerButtonRewarded.h"
#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

void AdBasedAgentTowerTrackerSettings::Validate() const { trackerchecks::RequireTarget("agentTowersForObjectiveCompletion", agentTowersForObjectiveCompletion); }

// The objective stores a fraction of the target, so the target is needed to get back to a count.
void AdBasedAgentTowerTracker::Init() { _agentTowersSpawned = RestoredCount(agentTowersForObjectiveCompletion); }

void AdBasedAgentTowerTracker::OnEnable() { AgentTowerButtonRewarded::OnAgentSpawnByWatchingAd += {this, &AdBasedAgentTowerTracker::OnAgentSpawnByWatchingAd}; }

void AdBasedAgentTowerTracker::OnDisable() { AgentTowerButtonRewarded::OnAgentSpawnByWatchingAd -= {this, &AdBasedAgentTowerTracker::OnAgentSpawnByWatchingAd}; }

void AdBasedAgentTowerTracker::OnAgentSpawnByWatchingAd() { CountOne(_agentTowersSpawned, agentTowersForObjectiveCompletion); }

}  // namespace tarnhold
