#include "meta/quests/QvQuestGiver.h"

#include "meta/quests/QvQuestManager.h"
#include "platform/log/Log.h"

namespace Quorvel::Systems::Quest {

// The manager activates the quest, starts tracking its objectives and saves, all within this call.
void QvQuestGiver::GiveQuest() {
    if (!quest) {
        platform::Log::Warning("{}: no quest to give", Describe());
        return;
    }
    QvQuestManager::Instance().AddToActiveQuest(quest);
}

}  // namespace Quorvel::Systems::Quest
