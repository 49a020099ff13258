/*
 * Turns a tracker's count into a progress fraction and back. CountOne reports each step through
 * SaveProgress and ends in Complete at the target. Only the fraction is kept on the objective, so
 * RestoredCount works the count out again from it.
 */
#include "meta/quests/QvObjectiveProgressTracker.h"

#include "meta/quests/QvQuestManager.h"
#include "meta/quests/QvQuestObjectiveSo.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <cmath>
#include <limits>

namespace Quorvel::Systems::Quest {

void QvObjectiveProgressTracker::SetObjective(std::shared_ptr<QvQuestObjectiveSo> objective) {
    _objective = std::move(objective);
    Init();
}

void QvObjectiveProgressTracker::SaveProgress(float currentProgress, float totalProgress) {
    if (!_objective) {
        platform::Log::Warning("{}: progress reported before an objective was set", Describe());
        return;
    }
    float progress = currentProgress / totalProgress;
    // With a target of 0, a count of 3 divides to infinity and stores 1, while 0 divides to NaN
    // and stores 0.
    if (!std::isfinite(progress)) progress = currentProgress > 0.0f ? 1.0f : 0.0f;
    _objective->currentProgress = progress;
    QvQuestManager::Instance().SaveAtFrameEnd();
}

void QvObjectiveProgressTracker::Complete() {
    if (_objective) _objective->CompleteObjective();
    platform::Destroy(GetGameObject());
}

int QvObjectiveProgressTracker::RestoreCount(float progress, int target) {
    const float product = progress * static_cast<float>(target);
    if (!(product > 0.0f)) return 0;  // also NaN
    // nearbyint follows the default rounding mode, to nearest with ties to even.
    const float rounded = std::nearbyint(product);
    // INT_MAX rounds up to 2147483648 as a float, so whatever is below it fits the cast.
    if (rounded >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

int QvObjectiveProgressTracker::RestoredCount(int target) const {
    return RestoreCount(_objective ? _objective->currentProgress : 0.0f, target);
}

void QvObjectiveProgressTracker::CountOne(int& counter, int target) {
    if (!IsAlive()) return;
    if (counter < std::numeric_limits<int>::max()) ++counter;
    // Reported before completing, so the save made on completion already holds the final progress.
    SaveProgress(static_cast<float>(counter), static_cast<float>(target));
    if (counter >= target) Complete();
}

}  // namespace Quorvel::Systems::Quest
