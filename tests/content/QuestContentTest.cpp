// The shipped quests: they load clean, a new player has them all at once, and together they use
// every tracker with targets that rise and rewards worth having.

#include "ContentTestSupport.h"

#include "content/Meta.h"
#include "content/Scenes.h"
#include "meta/quests/QvQuestManager.h"
#include "meta/trackers/TrackerKinds.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

#include <map>
#include <set>

namespace tarnhold::content::testing {
namespace {

using Quorvel::Systems::Quest::QvQuestManager;

// The value of the tracker's "...ForObjectiveCompletion" member.
int TargetOf(const platform::JsonValue& tracker) {
    // The first key with this ending decides. A tracker without one yields 0, which then fails the
    // check that a target is at least 1.
    for (auto it = tracker.begin(); it != tracker.end(); ++it)
        if (it.key().ends_with("ForObjectiveCompletion")) return it->get<int>();
    return 0;
}

TEST_F(ContentTest, ShippedQuestsAreAllActiveOnAFreshInstallation) {
    // Capturing starts before the scene loads, so errors logged during loading are seen too.
    platform::CaptureLog log;
    engine.Scenes().LoadScene(kGameScene);
    engine.Step(1.0f / 60.0f);

    for (const platform::LogLine& line : log.Lines())
        EXPECT_FALSE(line.level == platform::LogLevel::Error && line.text.find("Quest") != std::string::npos) << line.text;
    QvQuestManager& manager = QvQuestManager::Instance();
    ASSERT_GE(manager.totalQuests.size(), 10u);
    // Equal sizes mean that no quest waits for another on a fresh installation.
    EXPECT_EQ(manager.activeQuests.size(), manager.totalQuests.size());

    std::set<std::string> kinds;
    std::map<std::string, int> lastTarget;
    std::set<int> ids;
    int gemsQuests = 0;
    for (const auto& quest : manager.totalQuests) {
        SCOPED_TRACE(quest->title);
        // insert reports false in second when the id is already there, so a duplicate id fails
        // here.
        EXPECT_TRUE(ids.insert(quest->id).second);
        EXPECT_TRUE(quest->isActive);
        EXPECT_FALSE(quest->title.empty());
        EXPECT_TRUE(quest->icon.IsSet());
        ASSERT_FALSE(quest->objectives.empty());
        EXPECT_GE(quest->GetPointsRewardsValue(), 100);
        gemsQuests += quest->HasGemsReward() ? 1 : 0;
        // Several objectives of a quest may use the same tracker, and only the largest target
        // counts. With targets 5 and 20 the quest stands for 20, and the next quest using that
        // tracker must ask for at least 20.
        std::map<std::string, int> largest;  // per tracker in this quest
        for (const auto& objective : quest->objectives) {
            EXPECT_TRUE(objective->isTracking);
            EXPECT_FALSE(objective->objectiveDescription.empty());
            ASSERT_TRUE(objective->progressTracker.IsSet());
            const std::string kind(objective->progressTracker.prototype->TypeName());
            kinds.insert(kind);
            const int target = TargetOf(objective->progressTracker.prototype->ToJsonValue());
            EXPECT_GE(target, 1);
            largest[kind] = std::max(largest[kind], target);
        }
        for (const auto& [kind, target] : largest) {
            // Quests are compared in the order of totalQuests. A tracker seen for the first time
            // starts from 0, so any positive target passes.
            EXPECT_GE(target, lastTarget[kind]) << kind << ": a later quest asks for less";
            lastTarget[kind] = target;
        }
    }
    // The set holds each tracker type once, so a size equal to the list of tracker kinds means
    // that none is left unused.
    EXPECT_EQ(kinds.size(), tarnhold::TrackerKinds().size());
    EXPECT_GE(gemsQuests, 1);
    // The quest state must also have been saved by now. With nothing stored, GetString returns the
    // empty default and the search fails.
    EXPECT_NE(platform::StoredSettings::GetString(QvQuestManager::QuestKey(), "").find(R"("id":12)"), std::string::npos);
}

}  // namespace
}  // namespace tarnhold::content::testing
