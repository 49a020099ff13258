// The quest manager: what it stores, what it restores, completion, claims and quest givers.

#include "MetaTestSupport.h"

#include "game/GameManager.h"
#include "meta/quests/QvQuestGiver.h"
#include "meta/trackers/TowerMergeTracker.h"
#include "meta/trackers/WinLevelTracker.h"
#include "battlefield/Tower.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tarnhold::testing {
namespace {


// Reports one merge of a default tower. The handlers run inside the call, so outside a frame the
// tests can read progress and stored text on the next line.
void Merge() { Tower::OnTowerMerge.Invoke(TowerData{}, false); }

class QuestManagerTest : public MetaTest {};

TEST_F(QuestManagerTest, FirstRunStoresEveryDefinitionAsAuthoredAndTracksEachActiveObjective) {
    auto first = Quest(1, {Objective(1, Merges(3))});
    auto second = Quest(2, {Objective(1, Merges(2), 1.0f, true), Objective(2, Merges(5), 0.4f)}, /*active=*/false);
    ClaimCheckRecorder checks;
    quest::QvQuestManager& manager = WakeManager({first, second});

    // Comparing the whole text pins the order of the fields and the spelling of the numbers: 0.4f
    // is stored as 0.4, not as the longer digits it would show when widened to double, and whole
    // values keep their ".0".
    EXPECT_EQ(StoredQuests(),
              R"({"items":[{"id":1,"title":"Quest 1","description":"About quest 1","isComplete":false,"isClaimed":false,)"
              R"("isActive":true,"objectives":[{"id":1,"objectiveDescription":"objective 1","isCompleted":false,"currentProgress":0.0}]},)"
              R"({"id":2,"title":"Quest 2","description":"About quest 2","isComplete":false,"isClaimed":false,"isActive":false,)"
              R"("objectives":[{"id":1,"objectiveDescription":"objective 1","isCompleted":true,"currentProgress":1.0},)"
              R"({"id":2,"objectiveDescription":"objective 2","isCompleted":false,"currentProgress":0.4}]}]})");
    // The inactive quest is in the stored text above but not in the active list; being stored does
    // not depend on being active.
    ASSERT_EQ(manager.activeQuests.size(), 1u);
    EXPECT_EQ(manager.activeQuests[0], first);
    EXPECT_EQ(LiveTrackers(manager), 1);
    EXPECT_TRUE(first->objectives[0]->isTracking);
    // This objective is complete already, but it is the inactive quest that keeps it untracked: in
    // an active quest a completed objective does get a tracker, as the next test shows.
    EXPECT_FALSE(second->objectives[0]->isTracking);
    // The first-run save, then the activation's save.
    EXPECT_EQ(checks.checks, 2);
}

TEST_F(QuestManagerTest, StoredRecordRestoresExactlyItsFlagsAndProgressButNotItsTexts) {
    // The record and the definitions disagree on purpose: quest 9 and objective 7 have no
    // definition, quest 1 has no record, and quest 2 has other texts than its definition.
    platform::StoredSettings::SetString(
        quest::QvQuestManager::QuestKey(),
        R"({"items":[{"id":9,"title":"gone","description":"","isComplete":true,"isClaimed":true,"isActive":true,"objectives":[]},)"
        R"({"id":2,"title":"Old title","description":"Old text","isComplete":false,"isClaimed":false,"isActive":true,)"
        R"("objectives":[{"id":1,"objectiveDescription":"x","isCompleted":true,"currentProgress":1},)"
        R"({"id":2,"objectiveDescription":"y","isCompleted":false,"currentProgress":0.4},)"
        R"({"id":7,"objectiveDescription":"z","isCompleted":true,"currentProgress":1}]}]})");
    auto authored = Quest(1, {Objective(1, Merges(3), 0.5f)}, /*active=*/false);
    auto restored = Quest(2, {Objective(1, Merges(2)), Objective(2, Merges(10))}, /*active=*/false);
    ClaimCheckRecorder checks;
    quest::QvQuestManager& manager = WakeManager({authored, restored});

    // The record's flag wins over the authored inactive state, and the quest is then activated
    // like one authored as active.
    EXPECT_TRUE(restored->isActive);
    EXPECT_FALSE(restored->isComplete);
    EXPECT_TRUE(restored->objectives[0]->isCompleted);
    EXPECT_EQ(restored->objectives[0]->currentProgress, 1.0f);
    EXPECT_FALSE(restored->objectives[1]->isCompleted);
    EXPECT_EQ(restored->objectives[1]->currentProgress, 0.4f);
    EXPECT_EQ(restored->title, "Quest 2");
    EXPECT_EQ(restored->description, "About quest 2");
    // Without a stored record the definition keeps what was authored.
    EXPECT_FALSE(authored->isActive);
    EXPECT_EQ(authored->objectives[0]->currentProgress, 0.5f);
    // Trackers for both objectives, the completed one too; the count comes back from the progress.
    ASSERT_EQ(manager.activeQuests.size(), 1u);
    EXPECT_EQ(LiveTrackers(manager), 2);
    auto* tracker = dynamic_cast<TowerMergeTracker*>(restored->objectives[1]->_tracker.Get());
    ASSERT_NE(tracker, nullptr);
    // The stored progress of 0.4 times the target of 10 gives back 4 merges; the count itself is
    // not in the record.
    EXPECT_EQ(tracker->Count(), 4);
    EXPECT_GE(checks.checks, 1);
    // The load wrote the definitions' texts back, and nothing of the record without a definition.
    EXPECT_NE(StoredQuests().find(R"("title":"Quest 2")"), std::string::npos);
    // Saving writes out the definitions, so the record of quest 9 disappears at the first save
    // after the load.
    EXPECT_EQ(StoredQuests().find("gone"), std::string::npos);
}

TEST_F(QuestManagerTest, UnreadableStoredTextIsKeptAsideAndTheAuthoredStateIsUsed) {
    // This is well-formed JSON with a string where a boolean belongs, so the refusal comes from
    // checking the field's type and not from parsing.
    const std::string broken = R"({"items":[{"id":1,"isActive":"yes"}]})";
    platform::StoredSettings::SetString(quest::QvQuestManager::QuestKey(), broken);
    auto only = Quest(1, {Objective(1, Merges(3))});
    platform::CaptureLog log;
    quest::QvQuestManager& manager = WakeManager({only});

    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "could not be read"));
    // The text is kept unchanged under a second key, because the quest key itself is overwritten
    // by the next save.
    EXPECT_EQ(platform::StoredSettings::GetString(quest::QvQuestManager::UnreadableQuestKey(), ""), broken);
    EXPECT_EQ(manager.activeQuests.size(), 1u);
    // The quest key now holds the authored state, which the next start can read.
    EXPECT_NE(StoredQuests().find(R"("isActive":true)"), std::string::npos);
}

TEST_F(QuestManagerTest, LastObjectiveMakesTheQuestClaimableThroughTheSave) {
    // The first objective is authored as done and has a target of 1, the second needs two merges,
    // so the second merge is the one that can complete the quest.
    auto q = Quest(1, {Objective(1, Merges(1), 1.0f, true), Objective(2, Merges(2))});
    quest::QvQuestManager& manager = WakeManager({q});
    // Created after the manager has woken, so the saves of the start are not counted.
    ClaimCheckRecorder checks;
    int completed = 0;
    // A handler is added and removed by the pair of owner pointer and name, which is why the
    // removal passes an empty function. It captures a local by reference, so it must be gone
    // before the test returns.
    quest::QvQuestSo::OnQuestComplete += {&completed, "count", [&completed](quest::QvQuestSo&) { ++completed; }};

    // Brings the second objective to 1 of 2. The same merge also reaches the finished objective's
    // tracker, which completes again and goes away, leaving one live tracker.
    Merge();
    EXPECT_FALSE(q->isComplete);
    EXPECT_FALSE(manager.HasClaimableQuest());
    // The tracker of the objective completed earlier counted on and completed it again.
    EXPECT_EQ(LiveTrackers(manager), 1);
    EXPECT_TRUE(q->objectives[0]->isCompleted);
    // Brings the second objective to 2 of 2; with no open objective left, the quest becomes
    // complete.
    Merge();
    quest::QvQuestSo::OnQuestComplete -= {&completed, "count", {}};

    EXPECT_TRUE(q->objectives[1]->isCompleted);
    EXPECT_TRUE(q->isComplete);
    // The event is raised once, although the quest saw completions of two objectives.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(manager.HasClaimableQuest());
    EXPECT_TRUE(q->isActive);  // a complete quest stays in the list
    EXPECT_GE(checks.checks, 2);
    EXPECT_NE(StoredQuests().find(R"("isComplete":true)"), std::string::npos);
    EXPECT_EQ(LiveTrackers(manager), 0);
}

TEST_F(QuestManagerTest, ClaimOfPointsAndGemsAddsThePointsOnly) {
    GameManager::SetStorageCash(40);
    auto q = Quest(1, {Objective(1, Merges(1), 1.0f, true)}, true,
                   {std::make_shared<quest::QvPointsReward>(100), std::make_shared<quest::QvGemsReward>(5)});
    // Completion is set by hand before the manager wakes, so the claim needs no merges first.
    q->isComplete = true;
    quest::QvQuestManager& manager = WakeManager({q});
    int gems = 0;
    quest::QvGemsReward::OnGettingGemsReward += {&gems, "gems", [&gems](int n) { gems += n; }};
    platform::CaptureLog log;

    // A claim applies each reward by its own route: points go to the storage cash, gems go out
    // through an event that this test listens to.
    manager.Claim(q);
    quest::QvGemsReward::OnGettingGemsReward -= {&gems, "gems", {}};

    // 40 in storage plus 100 points gives 140; the 5 gems must not show up in this sum.
    EXPECT_EQ(GameManager::StorageCash(), 140);
    EXPECT_EQ(gems, 5);
    EXPECT_TRUE(q->isClaimed);
    // The quest is still complete, but being claimed takes it out of the claimable ones.
    EXPECT_FALSE(manager.HasClaimableQuest());
    EXPECT_TRUE(log.Contains("Applied"));
    EXPECT_NE(StoredQuests().find(R"("isClaimed":true)"), std::string::npos);
}

TEST_F(QuestManagerTest, RewardSummaries) {
    auto two = Quest(1, {}, false,
                     {std::make_shared<quest::QvPointsReward>(50), std::make_shared<quest::QvPointsReward>(25)});
    EXPECT_TRUE(two->HasPointsReward());
    // Rewards of one kind are added up, 50 + 25 = 75, and a kind that the quest lacks counts as 0.
    EXPECT_EQ(two->GetPointsRewardsValue(), 75);
    EXPECT_FALSE(two->HasGemsReward());
    EXPECT_EQ(two->GetGemsRewardsValue(), 0);
}

TEST_F(QuestManagerTest, HasClaimableQuestLooksAtActiveQuestsOnly) {
    auto inactive = Quest(1, {}, false);
    // Complete and unclaimed, so its being inactive is the one thing that keeps it from being
    // claimable.
    inactive->isComplete = true;
    quest::QvQuestManager& manager = WakeManager({inactive});
    EXPECT_TRUE(manager.activeQuests.empty());
    EXPECT_FALSE(manager.HasClaimableQuest());
}

TEST_F(QuestManagerTest, QuestGivenTwiceIsListedTwiceWithOneTrackerPerObjective) {
    auto q = Quest(1, {Objective(1, Merges(3)), Objective(2, Merges(4))}, /*active=*/false);
    quest::QvQuestManager& manager = WakeManager({q});
    // The giver is handed the quest but no manager; giving it reaches the manager woken above.
    auto& giver = platform::GameObject::Create("Giver").AddComponent<quest::QvQuestGiver>();
    giver.quest = q;

    giver.GiveQuest();
    giver.GiveQuest();

    ASSERT_EQ(manager.activeQuests.size(), 2u);
    EXPECT_EQ(manager.activeQuests[0], q);
    EXPECT_EQ(manager.activeQuests[1], q);
    // Two objectives make two trackers, not four: the second giving adds a list entry but must not
    // track an objective again, or each merge would count twice.
    EXPECT_EQ(LiveTrackers(manager), 2);
    EXPECT_TRUE(q->isActive);
}

TEST_F(QuestManagerTest, RemovedQuestStopsTracking) {
    auto q = Quest(1, {Objective(1, Merges(3))});
    quest::QvQuestManager& manager = WakeManager({q});
    ASSERT_EQ(LiveTrackers(manager), 1);

    // No frame is stepped between the removal and the merge, so tracking has to stop within this
    // call.
    manager.RemoveFromActiveQuest(q);
    Merge();

    EXPECT_TRUE(manager.activeQuests.empty());
    EXPECT_FALSE(q->isActive);
    EXPECT_FALSE(q->objectives[0]->isTracking);
    EXPECT_EQ(LiveTrackers(manager), 0);
    // One merge of 3 would have left about 0.33 here; 0 shows that no tracker was listening any
    // more.
    EXPECT_EQ(q->objectives[0]->currentProgress, 0.0f);
}

TEST_F(QuestManagerTest, TrackersLiveAcrossSceneLoadsWithTheManager) {
    // The scene builds one unrelated object and no manager, so a manager found after the load can
    // only be the first one.
    engine.Scenes().Register("Level", [](platform::Scene&) { platform::GameObject::Create("Something"); });
    auto q = Quest(1, {Objective(1, Merges(2))});
    quest::QvQuestManager& manager = WakeManager({q});
    engine.Scenes().LoadScene("Level");
    engine.Step(1.0f / 60.0f);

    Merge();
    // One merge of 2 gives 0.5. Had the trackers gone with the old scene, the progress would have
    // stayed at 0.
    EXPECT_EQ(q->objectives[0]->currentProgress, 0.5f);
    EXPECT_EQ(&quest::QvQuestManager::Instance(), &manager);
}

}  // namespace
}  // namespace tarnhold::testing

namespace tarnhold::testing {
namespace {

// Points the resource root at a fresh folder, lets a test write quest files into it, and puts the
// old root back afterwards. The root is shared by the whole process, so leaving it changed would
// affect later tests.
class QuestFilesTest : public MetaTest {
protected:
    QuestFilesTest() : root(std::filesystem::temp_directory_path() / ("quest-files-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Quests");
        previousRoot = platform::Resources::Root();
        platform::Resources::SetRoot(root);
    }
    // The old root comes back before the folder is deleted, so the shared root does not name a
    // missing folder in between.
    ~QuestFilesTest() override {
        platform::Resources::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before the manager reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / "Quests" / name) << text; }

    std::filesystem::path root;
    std::filesystem::path previousRoot;
};

constexpr const char* kGoodTracker = R"({"type": "TowerMergeTracker", "numberOfMergesForObjectiveCompletion": 2})";

// Both arguments are pasted in as raw JSON, which lets a test pass a faulty tracker. The extra
// text sits in front of "objectives" and must bring its own trailing comma.
std::string QuestText(int id, const std::string& tracker, const std::string& extra = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "title": "Q", "isActive": true, )" + extra +
           R"("objectives": [{"id": 1, "objectiveDescription": "merge", "progressTracker": )" + tracker +
           R"(}], "rewardsOnCompletion": [{"type": "QvPointsReward", "points": 100}]})";
}

TEST_F(QuestFilesTest, BadFileIsOneLineNamingFileAndFieldAndTheOthersStillLoad) {
    Write("Quest 1.json", QuestText(1, kGoodTracker));
    // From here to Quest 7 each file has one fault: a target of 0, a refused trackingTower value,
    // an unknown tracker type, an unknown field, an id already taken, and text that is not JSON.
    Write("Quest 2.json", QuestText(2, R"({"type": "TowerMergeTracker", "numberOfMergesForObjectiveCompletion": 0})"));
    Write("Quest 3.json", QuestText(3, R"({"type": "TowerMergeTracker", "trackingTower": 5})"));
    Write("Quest 4.json", QuestText(4, R"({"type": "NoSuchTracker"})"));
    Write("Quest 5.json", QuestText(5, kGoodTracker, R"("rewards": [], )"));
    Write("Quest 6.json", QuestText(1, kGoodTracker));
    Write("Quest 7.json", "{ not json");
    Write("Quest 8.json", QuestText(8, kGoodTracker));

    platform::CaptureLog log;
    auto& object = platform::GameObject::Create("QvQuestManager");
    object.SetActive(false);
    auto& manager = object.AddComponent<quest::QvQuestManager>();
    // Has to be set before the object is activated, because waking is when the manager loads the
    // files.
    manager.autoLoadQuests = true;
    object.SetActive(true);

    ASSERT_EQ(manager.totalQuests.size(), 2u);
    // Quest 1.json and Quest 6.json both carry id 1. The earlier file keeps it and the later one
    // is reported, so the order in which files are read matters.
    EXPECT_EQ(manager.totalQuests[0]->id, 1);
    EXPECT_EQ(manager.totalQuests[1]->id, 8);
    EXPECT_EQ(manager.activeQuests.size(), 2u);
    // The field is the full path inside the file, with the index of the objective, so that a
    // designer can find the faulty value from the log line alone.
    struct Expected {
        const char* file;
        const char* field;
    };
    for (const Expected& e : {Expected{"Quest 2.json", "objectives[0].progressTracker.numberOfMergesForObjectiveCompletion"},
                              Expected{"Quest 3.json", "objectives[0].progressTracker.trackingTower"},
                              Expected{"Quest 4.json", "objectives[0].progressTracker.type"},
                              Expected{"Quest 5.json", "rewards"}, Expected{"Quest 6.json", "id"},
                              Expected{"Quest 7.json", ""}}) {
        // Counted per file, so a fault that is reported twice fails just like one that is not
        // reported.
        int lines = 0;
        for (const platform::LogLine& line : log.Lines())
            if (line.level == platform::LogLevel::Error && line.text.find(e.file) != std::string::npos) {
                ++lines;
                EXPECT_NE(line.text.find(e.field), std::string::npos) << line.text;
            }
        EXPECT_EQ(lines, 1) << e.file;
    }
}

}  // namespace
}  // namespace tarnhold::testing
