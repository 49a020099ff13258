#pragma once
// A quest: texts and icon for its row, its objectives in display order, the rewards its claim
// hands out, and the live flags (active, complete, claimed) that the quest manager stores.
//
// Definition files (content/resources/Quests/*.json) are read-only templates; the manager works on
// instances made from them (Instantiate), whose flags and progress are the live state of the run.
//   {"id": 1, "title": "First Merges", "description": "...", "icon": "QuestMerge",
//    "isComplete": false, "isClaimed": false, "isActive": true,
//    "objectives": [{"id": 1, "objectiveDescription": "Merge 3 towers", "currentProgress": 0,
//                    "progressTracker": {"type": "TowerMergeTracker", "numberOfMergesForObjectiveCompletion": 3}}],
//    "rewardsOnCompletion": [{"type": "QvPointsReward", "points": 150}]}

#include "game/Notification.h"
#include "meta/quests/QvQuestObjectiveSo.h"
#include "meta/quests/QvRewardBase.h"
#include "platform/data/Json.h"
#include "platform/render/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorvel::Systems::Quest {

class QvQuestSo {
public:
    int id = 0;
    std::string title;
    std::string description;
    /// Name of the icon in the game's art; the scene resolves it into `icon`.
    std::string iconName;
    platform::Sprite icon;
    bool isComplete = false;
    bool isClaimed = false;
    bool isActive = false;
    std::vector<std::shared_ptr<QvQuestObjectiveSo>> objectives;
    std::vector<std::shared_ptr<const QvRewardBase>> rewardsOnCompletion;

    /// Sets isComplete and raises OnQuestComplete.
    void Complete();
    /// Applies every reward in order ("Applied" logged before each), then sets isClaimed. Checks
    /// neither flag: the claim button decides when a claim is offered.
    void Claim();
    bool HasPointsReward() const;
    bool HasGemsReward() const;
    int GetPointsRewardsValue() const;
    int GetGemsRewardsValue() const;

    static inline tarnhold::Notification<QvQuestSo&> OnQuestComplete;

    /// A fresh instance of this definition: its own objectives pointing back at it, the authored
    /// flags and progress, nothing tracking.
    std::shared_ptr<QvQuestSo> Instantiate() const;

    /// Reads a definition file's object. Throws platform::JsonFieldError naming the member that is
    /// wrong: an id below 1, an objective id seen twice, an unknown member, a bad tracker or reward.
    static QvQuestSo FromJson(const platform::JsonValue& json);
};

}  // namespace Quorvel::Systems::Quest
