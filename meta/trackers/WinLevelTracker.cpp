/*
 * Follows the number of the latest level won and completes the objective once it reaches the
 * target.
 */
#include "meta/trackers/WinLevelTracker.h"

#include "game/GameManager.h"
#include "meta/trackers/TrackerSettingsChecks.h"

namespace tarnhold {

void WinLevelTrackerSettings::Validate() const {
    trackerchecks::RequireTarget("levelForObjectiveCompletion", levelForObjectiveCompletion);
}

// Only records the level; even if it is already past the target, completion waits for the next
// win.
void WinLevelTracker::Init() { _levelAchieved = GameManager::CurrentLevelNumber(); }

void WinLevelTracker::OnEnable() { GameManager::OnLevelComplete += {this, &WinLevelTracker::OnLevelComplete}; }

void WinLevelTracker::OnDisable() { GameManager::OnLevelComplete -= {this, &WinLevelTracker::OnLevelComplete}; }

void WinLevelTracker::OnLevelComplete(int levelNumber) {
    if (!IsAlive()) return;
    _levelAchieved = levelNumber;
    // With a target of 10, winning level 12 saves 12 against 10, then completes.
    SaveProgress(static_cast<float>(levelNumber), static_cast<float>(levelForObjectiveCompletion));
    if (_levelAchieved >= levelForObjectiveCompletion) Complete();
}

}  // namespace tarnhold
