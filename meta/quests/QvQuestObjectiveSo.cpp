/*
 * Carries a quest objective from its JSON definition through tracking to completion. StartTracking
 * creates a tracker from the template and hands it this objective; the tracker calls
 * CompleteObjective at its target, which reports to the quest manager. StopTracking resets the
 * state StartTracking set, so tracking can begin again.
 */
#include "meta/quests/QvQuestObjectiveSo.h"

#include "meta/quests/DefinitionReading.h"
#include "meta/quests/QvObjectiveProgressTracker.h"
#include "meta/quests/QvQuestManager.h"
#include "meta/quests/QvQuestSo.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <cmath>

namespace Quorvel::Systems::Quest {

void QvQuestObjectiveSo::CompleteObjective() {
    isCompleted = true;
    // The flag must be set first: the manager reads it to decide whether the whole quest is done.
    // If the quest is gone, lock gives null and the manager does nothing, but OnCompletion is
    // still raised.
    QvQuestManager::Instance().CompleteObjective(quest.lock(), *this);
    OnCompletion.Invoke(*this);
}

void QvQuestObjectiveSo::StartTracking() {
    // A quest given twice comes here twice; this keeps it to one tracker, so nothing is counted
    // double.
    if (isTracking) return;
    if (!progressTracker.IsSet()) {
        platform::Log::Error("Quest objective {}: no tracker is set, so nothing counts toward it", id);
        return;
    }
    std::shared_ptr<QvQuestObjectiveSo> self = weak_from_this().lock();
    if (!self) {
        platform::Log::Error("Quest objective {}: not held by a quest; a tracker would have nothing to report to", id);
        return;
    }
    isTracking = true;
    // Under the manager, which persists, so the tracker lives across scene loads with it.
    QvObjectiveProgressTracker* tracker = progressTracker.Instantiate(QvQuestManager::Instance().GetTransform());
    // Stored before SetObjective, because that call already runs the tracker's Init.
    _tracker = platform::Ref<QvObjectiveProgressTracker>(tracker);
    tracker->SetObjective(std::move(self));
}

void QvQuestObjectiveSo::StopTracking() {
    isTracking = false;
    // There may be no tracker, as StartTracking can return without creating one.
    if (QvObjectiveProgressTracker* tracker = _tracker.Get()) platform::Destroy(tracker->GetGameObject());
    _tracker = {};
}

// The quest link and the running tracker are not carried over, so a copy needs its own link before
// its completion can count toward a quest.
QvQuestObjectiveSo QvQuestObjectiveSo::CopyDefinition() const {
    QvQuestObjectiveSo copy;
    copy.id = id;
    copy.objectiveDescription = objectiveDescription;
    copy.isCompleted = isCompleted;
    copy.currentProgress = currentProgress;
    copy.progressTracker = progressTracker;
    return copy;
}

QvQuestObjectiveSo QvQuestObjectiveSo::FromJson(const platform::JsonValue& json) {
    definition::RequireKnownMembers(json, {"id", "objectiveDescription", "isCompleted", "currentProgress",
                                           "progressTracker"});
    QvQuestObjectiveSo objective;
    definition::Read(json, "id", objective.id);
    definition::Read(json, "objectiveDescription", objective.objectiveDescription);
    definition::Read(json, "isCompleted", objective.isCompleted);
    definition::Read(json, "currentProgress", objective.currentProgress);
    // Rejects negatives, NaN and infinity; there is no upper limit, so 1.5 passes.
    if (!(objective.currentProgress >= 0.0f) || !std::isfinite(objective.currentProgress))
        throw platform::JsonFieldError("currentProgress", "must be a number of 0 or more");
    auto tracker = json.find("progressTracker");
    if (tracker == json.end() || tracker->is_null())
        throw platform::JsonFieldError("progressTracker", "is missing: every objective needs a tracker");
    try {
        objective.progressTracker = QvTrackerTemplate::FromJson(*tracker);
    } catch (const platform::JsonFieldError& e) {
        throw e.Within("progressTracker");
    }
    return objective;
}

}  // namespace Quorvel::Systems::Quest
