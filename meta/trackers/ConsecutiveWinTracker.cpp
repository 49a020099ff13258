/*
 * Tracks a run of won levels for a quest objective. A win goes through CountOne like other counted
 * events, while a loss clears both the live count and the saved progress.
 */
#include "meta/trackers/ConsecutiveWinTracker.h"

#include "game/GameManager.h"
#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

void ConsecutiveWinTrackerSettings::Validate() const {
    trackerchecks::RequireTarget("consecutiveWinsForObjectiveCompletion", consecutiveWinsForObjectiveCompletion);
}

void ConsecutiveWinTracker::Init() { _consecutiveWinCount = RestoredCount(consecutiveWinsForObjectiveCompletion); }

void ConsecutiveWinTracker::OnEnable() {
    GameManager::OnLevelComplete += {this, &ConsecutiveWinTracker::OnLevelComplete};
    GameManager::OnLevelFailed += {this, &ConsecutiveWinTracker::OnLevelFailed};
}

void ConsecutiveWinTracker::OnDisable() {
    GameManager::OnLevelComplete -= {this, &ConsecutiveWinTracker::OnLevelComplete};
    GameManager::OnLevelFailed -= {this, &ConsecutiveWinTracker::OnLevelFailed};
}

// The level number is ignored, so winning the same level again also extends the run.
void ConsecutiveWinTracker::OnLevelComplete(int) { CountOne(_consecutiveWinCount, consecutiveWinsForObjectiveCompletion); }

void ConsecutiveWinTracker::OnLevelFailed(int) {
    // A tracker that has completed destroys itself, and a loss after that must not wipe the
    // finished objective's progress.
    if (!IsAlive()) return;
    _consecutiveWinCount = 0;
    // Saved as well as cleared: after 3 wins of 5, a loss stores 0 of 5, so Init does not bring
    // back the broken run.
    SaveProgress(0.0f, static_cast<float>(consecutiveWinsForObjectiveCompletion));
}

}  // namespace tarnhold
