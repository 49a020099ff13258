#pragma once
// One objective of a quest: what the player is asked to do, how far they got (a fraction of the
// tracker's target), and the tracker that watches for it.

#include "game/Notification.h"
#include "meta/quests/QvTrackerTemplate.h"
#include "platform/core/Ref.h"
#include "platform/data/Json.h"

#include <memory>
#include <string>

namespace Quorvel::Systems::Quest {

class QvQuestSo;
class QvObjectiveProgressTracker;

class QvQuestObjectiveSo : public std::enable_shared_from_this<QvQuestObjectiveSo> {
public:
    /// The quest this objective belongs to (set when the quest is instantiated).
    std::weak_ptr<QvQuestSo> quest;
    int id = 0;
    std::string objectiveDescription;
    bool isCompleted = false;
    /// Fraction of the tracker's target reached: 0 to 1 as a rule, above 1 for a level objective
    /// given late.
    float currentProgress = 0.0f;
    QvTrackerTemplate progressTracker;
    /// A tracker instance was created; not stored.
    bool isTracking = false;
    /// The live tracker; reads absent once it completed and destroyed itself. Not stored.
    platform::Ref<QvObjectiveProgressTracker> _tracker;

    /// Sets isCompleted, tells the manager, raises OnCompletion(this).
    void CompleteObjective();
    /// Creates the tracker under the quest manager's object, unless one was created already.
    /// Without a tracker template nothing is tracked (logged).
    void StartTracking();
    /// Clears isTracking and destroys a live tracker.
    void StopTracking();

    static inline tarnhold::Notification<QvQuestObjectiveSo&> OnCompletion;

    /// The authored values only (no quest, nothing live).
    QvQuestObjectiveSo CopyDefinition() const;
    /// Reads {"id", "objectiveDescription", "isCompleted", "currentProgress", "progressTracker"}.
    /// Throws platform::JsonFieldError naming the member that is wrong.
    static QvQuestObjectiveSo FromJson(const platform::JsonValue& json);
};

}  // namespace Quorvel::Systems::Quest
