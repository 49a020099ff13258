#pragma once
// Base of the components that turn gameplay notifications into one objective's progress. An
// objective creates its tracker under the quest manager's object when it starts tracking and hands
// itself over (SetObjective), which restores the tracker's count (Init). The tracker reports
// count / target after each counted notification and completes the objective, destroying itself,
// once the count reaches the target.

#include "platform/core/Component.h"

#include <memory>

namespace Quorvel::Systems::Quest {

class QvQuestObjectiveSo;

class QvObjectiveProgressTracker : public platform::Component {
public:
    const std::shared_ptr<QvQuestObjectiveSo>& Objective() const { return _objective; }
    /// Stores the objective and calls Init().
    virtual void SetObjective(std::shared_ptr<QvQuestObjectiveSo> objective);
    virtual void Init() = 0;
    /// The objective's progress becomes currentProgress / totalProgress, and the quests are saved
    /// by the end of the frame (QvQuestManager::SaveAtFrameEnd).
    /// A quotient that is not a finite number (a target of 0) is stored as 1 once anything was
    /// counted and 0 otherwise, so the stored text always holds a number.
    void SaveProgress(float currentProgress, float totalProgress);
    /// Completes the objective, then destroys this tracker's object.
    virtual void Complete();

    /// progress x target (a float product), rounded to the nearest integer with halves to the
    /// even one (0.25 x 10 gives 2, 0.35 x 10 gives 4), clamped to 0..INT_MAX.
    static int RestoreCount(float progress, int target);

protected:
    /// RestoreCount of the objective's stored progress (0 without an objective).
    int RestoredCount(int target) const;
    /// The counting step every counting tracker shares: one more, report it, complete at the
    /// target. A tracker already destroyed (it completed earlier in this frame) counts nothing.
    void CountOne(int& counter, int target);

    std::shared_ptr<QvQuestObjectiveSo> _objective;
};

}  // namespace Quorvel::Systems::Quest
