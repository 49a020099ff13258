#pragma once
// The meta layer's part of the state dump:
//   "quests"          every quest in the quest manager's order: {"id", "isActive", "isComplete",
//                     "isClaimed", "objectives": [{"id", "isCompleted", "currentProgress"}]}
//                     (empty without a quest manager)
//   "offlineEarning"  the offline payment waiting to be claimed (0 without a manager)
//   "questBadge"      the quest button's badge is showing

#include "app/automation/StateDump.h"

namespace tarnhold::app {

/// Name of the badge object on the quest panel button.
inline constexpr std::string_view kQuestBadgeName = "QuestBadge";

void DumpMeta(platform::Engine& engine, Json& state);

}  // namespace tarnhold::app
