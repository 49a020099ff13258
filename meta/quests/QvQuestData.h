#pragma once
// The stored state of one quest. The quest text is {"items":[<one of these per quest>...]}, compact,
// members in this order: id, title, description, isComplete, isClaimed, isActive, objectives.
// Title and description are written for whoever reads the store; they are never read back.

#include "meta/quests/QvQuestObjectiveData.h"
#include "platform/data/Json.h"

#include <string>
#include <vector>

namespace Quorvel::Systems::Quest {

struct QvQuestData {
    int id = 0;
    std::string title;
    std::string description;
    bool isComplete = false;
    bool isClaimed = false;
    bool isActive = false;
    std::vector<QvQuestObjectiveData> objectives;

    TARNHOLD_JSON_RECORD(QvQuestData, id, title, description, isComplete, isClaimed, isActive, objectives)
};

}  // namespace Quorvel::Systems::Quest
