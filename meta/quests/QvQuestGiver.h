#pragma once
// Hands its quest to the quest manager; bound to a button or trigger by the scene.

#include "meta/quests/QvQuestSo.h"
#include "platform/core/Component.h"

#include <memory>

namespace Quorvel::Systems::Quest {

class QvQuestGiver : public platform::Component {
public:
    std::shared_ptr<QvQuestSo> quest;

    /// Adds the quest to the active quests (again, if it is there already).
    void GiveQuest();
};

}  // namespace Quorvel::Systems::Quest
