// A new player's first minutes and the ways back after a result, as a player walks them: what is
// on offer at every stage, where the tutorial hand points, and that every path ends on a screen
// with a Battle button to press.
#include "JourneySupport.h"

#include "app/automation/Bot.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "services/AdCard.h"

namespace tarnhold::e2e {
namespace {

using Controls = std::set<std::string>;

class TutorialJourneyTest : public JourneyFixture {
protected:
    /// The stage's offer and the hand over the one control it names.
    void ExpectStage(const char* stage, const Controls& offered, const char* pointedAt) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(PlayOffered(), offered) << Names(PlayOffered());
        if (pointedAt) {
            EXPECT_EQ(HandOn(pointedAt), "");
        }
        EXPECT_EQ(LayoutFaults(), "");
        EXPECT_GE(GameManager::StorageCash(), 0);
    }
    /// The battle and its result panel: no hand points at anything there.
    void BattleWithoutHands(const char* panel) {
        ASSERT_NO_FATAL_FAILURE(Press("BattleButton"));
        session->StepFrames(30);
        EXPECT_TRUE(HandsHidden()) << "a hand shows during the battle";
        ASSERT_TRUE(StepUntil([this] { return ResultShown(); }, 600.0f));
        ASSERT_TRUE(Shown(panel)) << "the battle was not won";
        session->StepUntilSettled();
        EXPECT_TRUE(HandsHidden()) << "a hand shows over the result panel";
        EXPECT_EQ(LayoutFaults(), "");
    }
};

TEST_F(TutorialJourneyTest, EveryStageOffersItsControlsWithTheHandOnTheOneToPress) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());

    ExpectStage("stage 0: the first battle", {"BattleButton"}, "BattleButton");
    ASSERT_NO_FATAL_FAILURE(BattleWithoutHands("levelCompletePanel"));
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(NextLevelReady());

    // Level 2 after Continue: the replaced towers' checks must not bring the dino button back.
    ExpectStage("stage 1: the first agent tower", {"AgentTowerButton"}, "AgentTowerButton");
    EXPECT_EQ(driver->CanPress("DinoTowerButton").error, "'DinoTowerButton' is hidden");
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    session->StepFrames(5);
    // The purchase takes the hand away and offers Battle.
    ExpectStage("stage 2: the battle after it", {"BattleButton"}, nullptr);
    EXPECT_TRUE(HandsHidden());
    ASSERT_NO_FATAL_FAILURE(BattleWithoutHands("levelCompletePanel"));
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(NextLevelReady());

    ExpectStage("stage 2: the second agent tower", {"AgentTowerButton"}, "AgentTowerButton");
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    session->StepFrames(5);
    ExpectStage("stage 3: merge first", {}, nullptr);
    Json merge = Dump();
    EXPECT_TRUE(merge["hands"]["dragging"]["visible"]) << "the drag hand shows the merge";
    EXPECT_FALSE(merge["hands"]["clicking"]["visible"]);
    app::StepOutcome drag = driver->Drag(4, 3);
    ASSERT_TRUE(drag.ok) << drag.error;
    session->StepFrames(10);
    // The merge ends the tutorial: everything is unlocked, and the hand moves on to Battle.
    {
        SCOPED_TRACE("stage 4: the merged tower's battle");
        EXPECT_EQ(PlayOffered().count("BattleButton"), 1u) << Names(PlayOffered());
        EXPECT_EQ(HandOn("BattleButton"), "");
        EXPECT_FALSE(Dump()["hands"]["dragging"]["visible"]);
        EXPECT_TRUE(Dump()["controls"]["DinoTowerButton"]["visible"]);
        EXPECT_EQ(LayoutFaults(), "");
    }
    ASSERT_NO_FATAL_FAILURE(BattleWithoutHands("levelCompletePanelWithRewardSys"));
    ASSERT_NO_FATAL_FAILURE(Press("NoClaimButton"));
    ASSERT_TRUE(NextLevelReady());

    // Free play: both purchase buttons and the battle; no hands any more.
    Json free = Dump();
    EXPECT_EQ(free["stored"]["TutorialCount"], 4);
    EXPECT_TRUE(free["controls"]["AgentTowerButton"]["visible"]);
    EXPECT_TRUE(free["controls"]["DinoTowerButton"]["visible"]);
    EXPECT_TRUE(driver->CanPress("BattleButton").ok);
    EXPECT_TRUE(HandsHidden());
    EXPECT_EQ(LayoutFaults(), "");
    ASSERT_TRUE(FightAt(1)) << "the next battle was not decided";
}

// After a lost battle Retry brings back the main panel with its Battle button; the retried level
// can be won.
TEST_F(TutorialJourneyTest, ALossIsRetriedFromTheMainPanelAndThenWon) {
    // A returning player past the tutorial with only the first tower, at a level far beyond it.
    ASSERT_NO_FATAL_FAILURE(StartReturningGame({{"TutorialCount", 4}, {"CurrentLevelId", 10}, {"CurrentLevelNumber", 10}}));
    ASSERT_TRUE(FightAt(1));
    ASSERT_TRUE(Shown("levelFailedPanel"));
    // The interstitial advertisement that follows a result closes by itself.
    EXPECT_TRUE(StepUntil([this] { return Offered().count("RetryButton") == 1; }, 10.0f)) << Names(Offered());
    EXPECT_EQ(LayoutFaults(), "");

    ASSERT_NO_FATAL_FAILURE(Press("RetryButton"));
    ASSERT_TRUE(NextLevelReady()) << "Retry left no main panel to play from";
    EXPECT_TRUE(driver->CanPress("BattleButton").ok) << driver->CanPress("BattleButton").error;
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 10) << "a loss keeps the level";

    // Coins from the shop, then the player builds and wins the level it lost.
    ASSERT_TRUE(driver->Store({{"Storage Cash", 60000}}).ok);
    app::BotConfig config;
    config.levels = 1;
    config.claimChance = 0.0f;
    config.fastForward = false;
    app::Bot bot(*session, config);
    ASSERT_TRUE(bot.Run()) << bot.Failure();
    ASSERT_EQ(bot.Levels().size(), 1u);
    EXPECT_TRUE(bot.Levels()[0].won) << app::Bot::FormatLine(bot.Levels()[0]);
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 11);
}

// The info button's privacy notice is read, not watched: it shows no progress bar that would never
// fill (an advertisement card shows one), it stays until closed, and Close gives the main panel back.
class InfoJourneyTest : public JourneyFixture {};

TEST_F(InfoJourneyTest, ThePrivacyNoticeShowsNoProgressBarAndCloses) {
    ASSERT_NO_FATAL_FAILURE(StartReturningGame({{"TutorialCount", 4}, {"CurrentLevelId", 6}, {"CurrentLevelNumber", 6}}));
    ASSERT_NO_FATAL_FAILURE(Press("PrivacyPolicyButton"));
    session->StepSeconds(3.0f);
    const AdCard* card = session->Engine().FindObjectOfType<AdCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->IsShowing());
    EXPECT_NE(card->Text().find("Privacy"), std::string::npos) << card->Text();
    const platform::GameObject* bar = app::FindNamedObject(session->Engine(), "AdCardBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsActiveInHierarchy()) << "the notice shows a progress bar";
    EXPECT_FALSE(driver->CanPress("BattleButton").ok) << "the notice covers the game";

    ASSERT_NO_FATAL_FAILURE(Press(AdCard::kCloseButtonName));
    session->StepFrames(2);
    EXPECT_FALSE(card->IsShowing());
    EXPECT_TRUE(driver->CanPress("BattleButton").ok) << driver->CanPress("BattleButton").error;

    // An advertisement that runs its course shows its bar.
    ASSERT_NO_FATAL_FAILURE(Press("ShopButton"));
    ASSERT_TRUE(StepUntil([this] { return driver->CanPress("CoinOfferButton").ok; }, 5.0f));
    ASSERT_NO_FATAL_FAILURE(Press("CoinOfferButton"));
    session->StepFrames(2);
    ASSERT_TRUE(card->IsShowing());
    EXPECT_TRUE(bar->IsActiveInHierarchy()) << "the advertisement shows no progress bar";
}

// Replay on either win panel plays the level just won again, from the main panel.
struct ReplayCase {
    int levelId;
    const char* panel;
};

class ReplayJourneyTest : public JourneyFixture, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayJourneyTest, ReplayBringsTheMainPanelBackOnTheSameLevel) {
    const ReplayCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartReturningGame({{"TutorialCount", 4}, {"CurrentLevelId", c.levelId}, {"CurrentLevelNumber", c.levelId}}));
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    session->StepFrames(5);
    ASSERT_TRUE(FightAt(1));
    ASSERT_TRUE(Shown(c.panel)) << "the battle was not won";
    EXPECT_EQ(GameManager::CurrentLevelNumber(), c.levelId + 1) << "the win is stored at once";
    session->StepUntilSettled();
    EXPECT_EQ(LayoutFaults(), "");

    ASSERT_NO_FATAL_FAILURE(Press("RestartButton"));
    ASSERT_TRUE(NextLevelReady()) << "Replay left no main panel to play from";
    EXPECT_TRUE(driver->CanPress("BattleButton").ok) << driver->CanPress("BattleButton").error;
    EXPECT_EQ(GameManager::CurrentLevelNumber(), c.levelId);
    EXPECT_EQ(GameManager::CurrentLevel(), c.levelId);
    Json state = Dump();
    EXPECT_EQ(state["PlayerTowers"], 2) << "the towers stand again";
    EXPECT_EQ(app::Bot::CheckStoredLayout(session->Engine()), "");
}

INSTANTIATE_TEST_SUITE_P(Panels, ReplayJourneyTest,
                         ::testing::Values(ReplayCase{2, "levelCompletePanel"}, ReplayCase{5, "levelCompletePanelWithRewardSys"}),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.panel); });

}  // namespace
}  // namespace tarnhold::e2e
