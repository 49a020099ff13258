/*
 * Counts death events from the agent event bus towards a quest objective. OnQvEvent drops other
 * agent events first, then asks the settings' filters, and only a death that passes both is
 * counted.
 */
#include "meta/trackers/AgentDeathTracker.h"

#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

using Quorvel::Events::AgentEvent;

void AgentDeathTrackerSettings::Validate() const {
    trackerchecks::RequireTarget("numberOfDeathsForObjectiveCompletion", numberOfDeathsForObjectiveCompletion);
    // The 3 matches the three AgentToTrack values, 0 to 2.
    trackerchecks::RequireChoice("agentToTrack", agentToTrack, 3);
    trackerchecks::RequireChoice("towerType", towerType, 2);
}

// A death must pass every active filter. With agentToTrack Enemy and towerIdFilter on for id 2, an
// enemy unit from tower id 2 counts, while one from id 3 or a player's unit does not. Both passes
// either side, and a filter that is off ignores its value.
bool AgentDeathTrackerSettings::Counts(const TowerData& tower, bool isEnemyAgent) const {
    if (agentToTrack == AgentToTrack::Player && isEnemyAgent) return false;
    if (agentToTrack == AgentToTrack::Enemy && !isEnemyAgent) return false;
    if (towerTypeFilter && tower.towerType != towerType) return false;
    if (towerIdFilter && tower.towerId != towerIdToTrack) return false;
    return true;
}

void AgentDeathTracker::Init() { _numberOfDeathReports = RestoredCount(numberOfDeathsForObjectiveCompletion); }

void AgentDeathTracker::OnEnable() { Quorvel::Events::QvEventStartListening<AgentEvent>(this); }

void AgentDeathTracker::OnDisable() { Quorvel::Events::QvEventStopListening<AgentEvent>(this); }

void AgentDeathTracker::OnQvEvent(AgentEvent e) {
    if (e.Event != Quorvel::Events::AgentEvents::Death) return;
    if (!Settings::Counts(e.AgentTowerData, e.IsEnemyAgent)) return;
    CountOne(_numberOfDeathReports, numberOfDeathsForObjectiveCompletion);
}

}  // namespace tarnhold
