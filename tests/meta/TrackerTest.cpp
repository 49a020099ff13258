// The ten objective trackers: restore, counting, filters, resets and completion.

#include "MetaTestSupport.h"

#include "battlefield/Tower.h"
#include "battlefield/TowerData.h"
#include "framework/events/AgentEvent.h"
#include "game/GameManager.h"
#include "meta/trackers/AdBasedAgentTowerTracker.h"
#include "meta/trackers/AdBasedDinoTowerTracker.h"
#include "meta/trackers/AdsTracker.h"
#include "meta/trackers/AgentDeathTracker.h"
#include "meta/trackers/ConsecutiveWinTracker.h"
#include "meta/trackers/RewardedAdsTracker.h"
#include "meta/trackers/TowerDestroyTracker.h"
#include "meta/trackers/TowerMergeTracker.h"
#include "meta/trackers/TowerPlacementTracker.h"
#include "meta/trackers/TrackerKinds.h"
#include "meta/trackers/WinLevelTracker.h"
#include "ui/AgentTowerButtonRewarded.h"
#include "ui/DinoTowerButtonRewarded.h"

#include <cmath>

namespace tarnhold::testing {
namespace {

using quest::QvTrackerTemplate;
using Quorvel::Events::AgentEvent;

// Shares its name with the class Tower. A plain Tower(...) calls this function, while
// Tower::OnTowerMerge still finds the class, because lookup before :: ignores functions. The level
// is stored as towerId, the value that the id filters compare.
TowerData Tower(TowerType type, int level) {
    TowerData data;
    data.towerType = type;
    data.towerId = level;
    return data;
}

class TrackerTest : public MetaTest {
protected:
    /// One active quest with one objective watched by `tracker`, stored at `progress`.
    std::shared_ptr<quest::QvQuestObjectiveSo> Track(QvTrackerTemplate tracker, float progress = 0.0f) {
        auto q = Quest(1, {Objective(1, std::move(tracker), progress)});
        manager = &WakeManager({q});
        return q->objectives[0];
    }
    template <class T>
    T* Live(const std::shared_ptr<quest::QvQuestObjectiveSo>& objective) {
        // Gives null when the objective has no live tracker or has one of another kind, so callers
        // check the result before using it.
        return dynamic_cast<T*>(objective->_tracker.Get());
    }
    quest::QvQuestManager* manager = nullptr;
};

// A stored progress and a target, with the count that the tracker must start from.
struct RestoreCase {
    float progress;
    int target;
    int count;
};
class RestoreRounding : public TrackerTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreRounding, CountIsProgressTimesTargetRoundedHalfToEven) {
    const RestoreCase c = GetParam();
    // The tracker must still be there for a stored 1.0 with a target of 3: restoring a full count
    // does not complete the objective by itself.
    auto objective = Track(QvTrackerTemplate::Of<TowerMergeTracker>({.numberOfMergesForObjectiveCompletion = c.target}),
                           c.progress);
    auto* tracker = Live<TowerMergeTracker>(objective);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->Count(), c.count);
    // The static function is checked next to the live tracker, so a tracker that restored its
    // count in another way would be noticed.
    EXPECT_EQ(quest::QvObjectiveProgressTracker::RestoreCount(c.progress, c.target), c.count);
}

// Ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4. The row with 0.35f also needs the
// product taken in float, where it is exactly 3.5; in double it falls just short and would round
// to 3. A negative progress gives 0, and one too large for an int stops at the largest int.
INSTANTIATE_TEST_SUITE_P(Table, RestoreRounding,
                         ::testing::Values(RestoreCase{0.3f, 10, 3}, RestoreCase{0.25f, 10, 2}, RestoreCase{0.35f, 10, 4},
                                           RestoreCase{0.0f, 10, 0}, RestoreCase{1.0f, 3, 3},
                                           RestoreCase{-2.0f, 10, 0}, RestoreCase{1e30f, 10, 2147483647}));

TEST_F(TrackerTest, CountsReportProgressAndCompleteAtTheTarget) {
    // The stored 0.25 of 4 restores one merge, two more make 3 of 4 = 0.75, and the next one
    // reaches the target.
    auto objective = Track(QvTrackerTemplate::Of<TowerMergeTracker>({.numberOfMergesForObjectiveCompletion = 4}), 0.25f);
    for (int i = 0; i < 2; ++i) Tower::OnTowerMerge.Invoke(Tower(TowerType::AgentTower, 1), false);
    EXPECT_EQ(objective->currentProgress, 0.75f);
    EXPECT_FALSE(objective->isCompleted);
    EXPECT_NE(StoredQuests().find(R"("currentProgress":0.75)"), std::string::npos);

    // Another tower kind and level than before, which counts as well because this tracker has no
    // filter set.
    Tower::OnTowerMerge.Invoke(Tower(TowerType::DinoTower, 2), false);
    EXPECT_EQ(objective->currentProgress, 1.0f);
    EXPECT_TRUE(objective->isCompleted);
    EXPECT_FALSE(objective->_tracker);  // destroyed itself
    // Gone for good: the next merge counts nowhere.
    engine.Step(1.0f / 60.0f);
    // Sent after a step, when the destroyed tracker has been cleared away; a subscription left
    // behind would show up here.
    Tower::OnTowerMerge.Invoke(Tower(TowerType::AgentTower, 1), false);
    EXPECT_EQ(objective->currentProgress, 1.0f);
}

// A battle brings reports by the dozen a frame: the quests are saved once, at the frame's end,
// with every report of the frame in; a completion is saved as it happens.
TEST_F(TrackerTest, ReportsOfOneFrameAreSavedOnceAtItsEnd) {
    // Sends the merges asked for and then, still inside its Update, reads the stored text. That
    // shows what had been saved before the frame ended.
    struct Merger : platform::Component {
        int merges = 0;
        std::string storedAfterMerging;
        void Update() override {
            // Counts merges down to 0, so a later step reports nothing unless the test sets the
            // number again.
            for (; merges > 0; --merges) Tower::OnTowerMerge.Invoke(TowerData{}, false);
            storedAfterMerging = platform::StoredSettings::GetString(quest::QvQuestManager::QuestKey(), "");
        }
    };
    auto objective = Track(QvTrackerTemplate::Of<TowerMergeTracker>({.numberOfMergesForObjectiveCompletion = 4}));
    auto& merger = platform::GameObject::Create("merger").AddComponent<Merger>();
    // A frame without merges lets anything still waiting from the start be saved before the
    // recorder begins to count.
    engine.Step(1.0f / 60.0f);
    ClaimCheckRecorder checks;
    merger.merges = 3;
    engine.Step(1.0f / 60.0f);
    // Inside the frame the three merges are counted but not yet in the store; the next check finds
    // 3 of 4 = 0.75 there once the step is over.
    EXPECT_EQ(merger.storedAfterMerging.find(R"("currentProgress":0.75)"), std::string::npos) << merger.storedAfterMerging;
    EXPECT_NE(StoredQuests().find(R"("currentProgress":0.75)"), std::string::npos) << StoredQuests();
    // Three reports led to one claim check, which shows that they shared one save.
    EXPECT_EQ(checks.checks, 1);

    // The fourth merge completes the objective. This save cannot wait, so the text read inside the
    // same frame already says so.
    merger.merges = 1;
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(objective->isCompleted);
    EXPECT_NE(merger.storedAfterMerging.find(R"("isCompleted":true)"), std::string::npos) << merger.storedAfterMerging;
    // One more than before: after the save at completion, the end of the frame does not save
    // again.
    EXPECT_EQ(checks.checks, 2);
}

TEST_F(TrackerTest, ConsecutiveWinsAreResetByALoss) {
    // Four wins of 5 make 0.8, so without a reset the first win after the loss would complete the
    // objective.
    auto objective = Track(QvTrackerTemplate::Of<ConsecutiveWinTracker>({.consecutiveWinsForObjectiveCompletion = 5}));
    for (int level = 1; level <= 4; ++level) GameManager::OnLevelComplete.Invoke(level);
    EXPECT_EQ(objective->currentProgress, 0.8f);
    GameManager::OnLevelFailed.Invoke(5);
    EXPECT_EQ(objective->currentProgress, 0.0f);
    // Counts from 0 again and gets back to 0.8; the fifth win in a row at level 9 completes it.
    for (int level = 5; level <= 8; ++level) GameManager::OnLevelComplete.Invoke(level);
    EXPECT_FALSE(objective->isCompleted);
    EXPECT_EQ(objective->currentProgress, 0.8f);
    GameManager::OnLevelComplete.Invoke(9);
    EXPECT_TRUE(objective->isCompleted);
}

TEST_F(TrackerTest, WinLevelFollowsTheLevelNumberAndCompletesAtOrAfterTheTarget) {
    // The level has to be set before the tracker starts, because the tracker takes its starting
    // value from the game. The stored 0.9 would stand for level 9 of 10 and must lose to the real
    // 7.
    GameManager::SetCurrentLevelNumber(7);
    auto objective = Track(QvTrackerTemplate::Of<WinLevelTracker>({.levelForObjectiveCompletion = 10}), 0.9f);
    auto* tracker = Live<WinLevelTracker>(objective);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->LevelAchieved(), 7);  // the stored progress is not used
    // The value follows the level number and does not count wins: level 9 of 10 gives 0.9, whereas
    // one win added to 7 would give 0.8.
    GameManager::OnLevelComplete.Invoke(9);
    EXPECT_FALSE(objective->isCompleted);
    EXPECT_FLOAT_EQ(objective->currentProgress, 0.9f);
    GameManager::OnLevelComplete.Invoke(12);
    EXPECT_TRUE(objective->isCompleted);
    // Progress is 12 / 10 and is not cut off at 1, so code that reads an objective's progress can
    // meet values above 1.
    EXPECT_FLOAT_EQ(objective->currentProgress, 1.2f);
}

// One unit dying on one side, and whether a tracker with these settings counts it. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct DeathCase {
    const char* name;
    AgentDeathTrackerSettings settings;
    TowerData unit;
    bool isEnemy;
    bool counts;
};
class DeathFilter : public TrackerTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathFilter, CountsOnlyDeathsPassingTheFilters) {
    const DeathCase& c = GetParam();
    AgentDeathTrackerSettings settings = c.settings;
    // A target of 10 makes one counted death read as 0.1 and keeps the objective from completing;
    // the cases therefore leave the target out.
    settings.numberOfDeathsForObjectiveCompletion = 10;
    auto objective = Track(QvTrackerTemplate::Of<AgentDeathTracker>(settings));
    // Spawns and deaths come through the same event class, so the tracker has to tell them apart;
    // counting both would give 0.2.
    AgentEvent::AgentSpawn(c.unit, c.isEnemy);  // a spawn is never a death
    AgentEvent::AgentDeath(c.unit, c.isEnemy);
    EXPECT_EQ(objective->currentProgress, c.counts ? 0.1f : 0.0f);
}

// Settings that a case leaves out keep their defaults, which count either side, any kind and any
// level. The kind and id values matter only when their filter flag is set.
INSTANTIATE_TEST_SUITE_P(
    Table, DeathFilter,
    ::testing::Values(
        DeathCase{"EnemyOnlyIgnoresPlayerUnits", {.agentToTrack = AgentToTrack::Enemy}, Tower(TowerType::AgentTower, 1), false, false},
        DeathCase{"EnemyOnlyCountsEnemyUnits", {.agentToTrack = AgentToTrack::Enemy}, Tower(TowerType::AgentTower, 1), true, true},
        DeathCase{"PlayerOnlyIgnoresEnemyUnits", {.agentToTrack = AgentToTrack::Player}, Tower(TowerType::DinoTower, 1), true, false},
        DeathCase{"BothCountsEither", {}, Tower(TowerType::DinoTower, 3), false, true},
        DeathCase{"TypeFilterSkipsOtherKind", {.towerTypeFilter = true, .towerType = TowerType::DinoTower},
                  Tower(TowerType::AgentTower, 1), true, false},
        DeathCase{"TypeFilterCountsItsKind", {.towerTypeFilter = true, .towerType = TowerType::DinoTower},
                  Tower(TowerType::DinoTower, 1), true, true},
        DeathCase{"IdFilterSkipsOtherLevel", {.towerIdFilter = true, .towerIdToTrack = 2}, Tower(TowerType::AgentTower, 1), true, false},
        DeathCase{"IdFilterCountsItsLevel", {.towerIdFilter = true, .towerIdToTrack = 2}, Tower(TowerType::AgentTower, 2), true, true}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

TEST_F(TrackerTest, PlacementCountsThePlayersBaseOnlyByKindAndLevel) {
    // Wants the player's dragon towers of level 1. Each of the four reports that follow fails in
    // one respect: the side, death instead of spawn, the kind, and the level.
    auto objective = Track(QvTrackerTemplate::Of<TowerPlacementTracker>(
        {.numberOfTowersForObjectiveCompletion = 10,
         .trackingPrefs = TowerPlacementTrackerSettings::TrackingTower::Dragon,
         .towerIdFilter = true,
         .towerId = 1}));
    AgentEvent::AgentSpawn(Tower(TowerType::DinoTower, 1), /*isEnemyAgent=*/true);  // the enemy base
    AgentEvent::AgentDeath(Tower(TowerType::DinoTower, 1), false);
    AgentEvent::AgentSpawn(Tower(TowerType::AgentTower, 1), false);
    AgentEvent::AgentSpawn(Tower(TowerType::DinoTower, 2), false);
    EXPECT_EQ(objective->currentProgress, 0.0f);
    // The one report that passes every condition, so 1 of 10.
    AgentEvent::AgentSpawn(Tower(TowerType::DinoTower, 1), false);
    EXPECT_EQ(objective->currentProgress, 0.1f);
}

// A kind and id filter with the tower reported to it; the same case drives the destroy and the
// merge tracker, which have to agree.
struct TowerFilterCase {
    TrackingTower tracking;
    bool idFilter;
    TowerData tower;
    bool counts;
};
class TowerFilters : public TrackerTest, public ::testing::WithParamInterface<TowerFilterCase> {};

TEST_P(TowerFilters, DestroyAndMergeFilterByKindAndLevelOnEitherSide) {
    const TowerFilterCase& c = GetParam();
    // The id to match is 2 in every case, so with idFilter off the level 5 tower counts even
    // though its id differs.
    auto destroy = Quest(1, {Objective(1, QvTrackerTemplate::Of<TowerDestroyTracker>(
                                              {.numberOfTowersForObjectiveCompletion = 10, .trackingTower = c.tracking,
                                               .idFilter = c.idFilter, .towerId = 2}))});
    auto merge = Quest(2, {Objective(1, QvTrackerTemplate::Of<TowerMergeTracker>(
                                            {.numberOfMergesForObjectiveCompletion = 10, .trackingTower = c.tracking,
                                             .idFilter = c.idFilter, .towerId = 2}))});
    // Both quests run under one manager, so this also shows that a destroy is not counted as a
    // merge, or a merge as a destroy.
    WakeManager({destroy, merge});
    Tower::OnTowerDestroy.Invoke(c.tower, /*isEnemyTower=*/true);
    Tower::OnTowerDestroy.Invoke(c.tower, false);
    Tower::OnTowerMerge.Invoke(c.tower, false);
    // A tower that passes counts for both sides, two destroys of 10 = 0.2, while the single merge
    // gives 0.1.
    EXPECT_EQ(destroy->objectives[0]->currentProgress, c.counts ? 0.2f : 0.0f);
    EXPECT_EQ(merge->objectives[0]->currentProgress, c.counts ? 0.1f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, TowerFilters,
                         ::testing::Values(TowerFilterCase{TrackingTower::Both, false, Tower(TowerType::DinoTower, 5), true},
                                           TowerFilterCase{TrackingTower::AgentTower, false, Tower(TowerType::DinoTower, 1), false},
                                           TowerFilterCase{TrackingTower::AgentTower, false, Tower(TowerType::AgentTower, 1), true},
                                           TowerFilterCase{TrackingTower::DragonTower, false, Tower(TowerType::DinoTower, 1), true},
                                           TowerFilterCase{TrackingTower::Both, true, Tower(TowerType::AgentTower, 1), false},
                                           TowerFilterCase{TrackingTower::Both, true, Tower(TowerType::AgentTower, 2), true}));

TEST_F(TrackerTest, AdvertisementTrackersCountTheirOwnSource) {
    // All four trackers listen at the same time with a target of 10, so a report that reached the
    // wrong one would show as an extra 0.1.
    auto ads = Quest(1, {Objective(1, QvTrackerTemplate::Of<AdsTracker>({.adsTargetForObjectiveCompletion = 10}))});
    auto rewarded = Quest(2, {Objective(1, QvTrackerTemplate::Of<RewardedAdsTracker>({.adsTargetForObjectiveCompletion = 10}))});
    auto agents = Quest(3, {Objective(1, QvTrackerTemplate::Of<AdBasedAgentTowerTracker>({.agentTowersForObjectiveCompletion = 10}))});
    auto dinos = Quest(4, {Objective(1, QvTrackerTemplate::Of<AdBasedDinoTowerTracker>({.dinoTowersForObjectiveCompletion = 10}))});
    WakeManager({ads, rewarded, agents, dinos});

    GameManager::RewardedAdShown();      // a rewarded one counts for both
    GameManager::InterstitialAdShown();  // an interstitial one for the first only
    // A spawn earned by an ad is a report of its own and does not count as an ad shown: the first
    // quest stays at 2 of 10.
    AgentTowerButtonRewarded::OnAgentSpawnByWatchingAd.Invoke();
    DinoTowerButtonRewarded::OnDragonSpawnByWatchingAd.Invoke();
    DinoTowerButtonRewarded::OnDragonSpawnByWatchingAd.Invoke();

    EXPECT_EQ(ads->objectives[0]->currentProgress, 0.2f);
    EXPECT_EQ(rewarded->objectives[0]->currentProgress, 0.1f);
    EXPECT_EQ(agents->objectives[0]->currentProgress, 0.1f);
    EXPECT_EQ(dinos->objectives[0]->currentProgress, 0.2f);
}

TEST_F(TrackerTest, TargetOfZeroStoresOnlyFiniteProgress) {
    // The destroy tracker's script default is 0; definitions refuse it, code may still build one.
    auto objective = Track(QvTrackerTemplate::Of<TowerDestroyTracker>());
    auto* tracker = Live<TowerDestroyTracker>(objective);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->numberOfTowersForObjectiveCompletion, 0);
    // One destroy against a target of 0 would be a division by zero. It has to count as done, with
    // a progress of exactly 1.
    Tower::OnTowerDestroy.Invoke(Tower(TowerType::AgentTower, 1), true);
    EXPECT_TRUE(std::isfinite(objective->currentProgress));
    EXPECT_EQ(objective->currentProgress, 1.0f);
    EXPECT_TRUE(objective->isCompleted);
    // JSON cannot express infinity or NaN; a null in the stored text would mean that such a number
    // had been written.
    EXPECT_EQ(StoredQuests().find("null"), std::string::npos);

    auto wins = Track(QvTrackerTemplate::Of<ConsecutiveWinTracker>({.consecutiveWinsForObjectiveCompletion = 0}));
    // A loss sets the count to 0, and with a target of 0 the plain division would be 0 / 0; the
    // reported progress must be 0.
    GameManager::OnLevelFailed.Invoke(1);
    EXPECT_EQ(wins->currentProgress, 0.0f);
}

TEST_F(TrackerTest, TrackersListenOnlyWhileEnabled) {
    auto objective = Track(QvTrackerTemplate::Of<AgentDeathTracker>({.numberOfDeathsForObjectiveCompletion = 10}));
    auto* tracker = Live<AgentDeathTracker>(objective);
    ASSERT_NE(tracker, nullptr);
    // No frame is stepped after either switch, so disabling and enabling must take effect at once.
    tracker->SetEnabled(false);
    AgentEvent::AgentDeath(Tower(TowerType::AgentTower, 1), true);
    EXPECT_EQ(objective->currentProgress, 0.0f);
    tracker->SetEnabled(true);
    AgentEvent::AgentDeath(Tower(TowerType::AgentTower, 1), true);
    // Exactly one death is counted: the one sent while the tracker was off is not made up for
    // later.
    EXPECT_EQ(objective->currentProgress, 0.1f);
}

TEST(TrackerKinds, EveryTrackerReadsItsOwnValuesAndRefusesBadOnes) {
    // Pins the size of the table, so a tracker kind that is added or dropped needs this number
    // changed too.
    ASSERT_EQ(TrackerKinds().size(), 10u);
    for (const TrackerKind& kind : TrackerKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        // A definition may leave values at their script defaults, except a default target of 0.
        platform::JsonValue plain = {{"type", std::string(kind.name)}};
        if (kind.name == "TowerDestroyTracker") {
            // This kind's target defaults to 0, so a definition that leaves it out is refused;
            // with a target of 3 the same definition is read.
            EXPECT_THROW(kind.read(plain), platform::JsonFieldError);
            plain["numberOfTowersForObjectiveCompletion"] = 3;
        }
        auto prototype = kind.read(plain);
        ASSERT_NE(prototype, nullptr);
        // The name a definition gives as its type must be the one the tracker reports for itself.
        EXPECT_EQ(prototype->TypeName(), kind.name);
        platform::JsonValue misspelt = plain;
        // A copy with one unknown field added, so that field is the only possible cause of the
        // error. Refusing it keeps a misspelt name from silently leaving the real value at its
        // default.
        misspelt["target"] = 3;
        EXPECT_THROW(kind.read(misspelt), platform::JsonFieldError);
    }
}

}  // namespace
}  // namespace tarnhold::testing
