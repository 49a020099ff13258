#pragma once
// The stored state of one objective, one element of a stored quest's "objectives". Members are
// written in this order: id, objectiveDescription, isCompleted, currentProgress.

#include "platform/data/Json.h"

#include <string>

namespace Quorvel::Systems::Quest {

struct QvQuestObjectiveData {
    int id = 0;
    std::string objectiveDescription;  ///< written for whoever reads the store; never read back
    bool isCompleted = false;
    float currentProgress = 0.0f;

    TARNHOLD_JSON_RECORD(QvQuestObjectiveData, id, objectiveDescription, isCompleted, currentProgress)
};

}  // namespace Quorvel::Systems::Quest
