/*
 * Copies quest progress, the pending offline payment and the quest badge's visibility from the
 * engine's objects into the caller's state object. The three are read independently, so a missing
 * manager leaves its own key at an empty array or 0 while the others are still filled.
 */
#include "app/automation/MetaDump.h"

#include "meta/offline/QvOfflineEarningManager.h"
#include "meta/quests/QvQuestManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tarnhold::app {

void DumpMeta(platform::Engine& engine, Json& state) {
    using Quorvel::Systems::OfflineEarning::QvOfflineEarningManager;
    using Quorvel::Systems::Quest::QvQuestManager;

    // Found, never created: reading the state changes nothing.
    Json quests = Json::array();
    if (const auto* manager = engine.FindObjectOfType<QvQuestManager>()) {
        for (const auto& quest : manager->totalQuests) {
            // Empty references are skipped here and among the objectives, so a position in the
            // dump can differ from the one in the manager; the id is what identifies an entry.
            if (!quest) continue;
            Json objectives = Json::array();
            for (const auto& objective : quest->objectives)
                if (objective)
                    objectives.push_back({{"id", objective->id},
                                          {"isCompleted", objective->isCompleted},
                                          {"currentProgress", platform::ToJsonValue(objective->currentProgress)}});
            quests.push_back({{"id", quest->id},
                              {"isActive", quest->isActive},
                              {"isComplete", quest->isComplete},
                              {"isClaimed", quest->isClaimed},
                              {"objectives", std::move(objectives)}});
        }
    }
    state["quests"] = std::move(quests);

    const auto* offline = engine.FindObjectOfType<QvOfflineEarningManager>();
    state["offlineEarning"] = offline ? offline->OfflineEarning() : 0.0f;

    const platform::GameObject* badge = FindNamedObject(engine, kQuestBadgeName);
    // A badge under a hidden parent counts as not showing.
    state["questBadge"] = badge != nullptr && badge->IsActiveInHierarchy();
}

}  // namespace tarnhold::app
