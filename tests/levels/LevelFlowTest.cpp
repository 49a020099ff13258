#include "LevelSceneSupport.h"

#include <limits>
#include <utility>

#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tarnhold::testing {
namespace {

using platform::StoredSettings;

// --- Loading a level ---

TEST_F(LevelSceneTest, FirstLoadShowsTheLoadingPanelAndSetsUpOnlyOnceItsBarIsFull) {
    StartGame();
    EXPECT_TRUE(gm->FirstRun);
    EXPECT_TRUE(ui->loadingPanel->IsActiveSelf());
    EXPECT_FALSE(Raised("OnLaoding2Out"));
    EXPECT_FALSE(enemyBase->TilesData().has_value());

    // The bar fills a share of its gap each frame; the battle waits for it.
    float lastFill = loading->Fill();
    // Until the bar is full no tiles may be set up, and the fill may stand still but never fall
    // from one frame to the next.
    while (!loading->LoadingComplete()) {
        EXPECT_FALSE(Raised("OnInItTiles"));
        Frame();
        EXPECT_GE(loading->Fill(), lastFill);
        lastFill = loading->Fill();
    }
    FinishLoad();
    EXPECT_FALSE(ui->loadingPanel->IsActiveSelf());
    // The overlay belongs to later loads; the first one is covered by the loading panel alone.
    EXPECT_FALSE(Raised("OnLaoding2Out"));
    ASSERT_TRUE(enemyBase->TilesData().has_value());
    EXPECT_EQ(enemyBase->TilesData()->front(), TileInfo(1, false, TowerType::AgentTower, 1));
    ASSERT_NE(levels->LastLoadedLevelData(), nullptr);
    EXPECT_EQ(levels->LastLoadedLevelData()->id, 1);
    EXPECT_EQ(camera->backgroundColor, MakeLevel(1).skyBoxColor);
    EXPECT_EQ(engine.GetService<platform::RenderSystem>().Fog().color, MakeLevel(1).fogColor);
    // The stored environment (1), not the level's own (2), with the icons of 1 and 2.
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Tarnhold", "Meadow"}));
    // Icons are held from index 0 while environment ids start at 1, so environment 1 uses
    // icons[0].
    EXPECT_EQ(ui->currentEnvironmentIcon->GetSprite().image, icons[0]);
    EXPECT_EQ(ui->nextEnvironmentIcon->GetSprite().image, icons[1]);
    // The first level of a group of five shows one fifth.
    EXPECT_FLOAT_EQ(ui->progressLevelImage->GetFillAmount(), 0.2f);
}

TEST_F(LevelSceneTest, LaterLoadPlaysTheOverlayOutAtOnceAndSetsUpInTheNextFrame) {
    StartGame();
    FinishLoad();
    // Remembered to show at the end that the retry kept the environment scene instead of loading
    // it again.
    const int meadowHandle = engine.Scenes().GetSceneByName("Meadow")->GetHandle();
    // Drops the events of the first load, so that positions 0 and 1 below belong to the retry.
    recorder->raised.clear();

    gm->Retry();
    // The environment is already there and the bar stayed full, so the tiles are rebuilt in the
    // call; the stage's controls follow in the next frame, once the replaced towers have gone.
    EXPECT_TRUE(levels->IsLoading());
    EXPECT_FALSE(Raised("OnEnableBattleButton"));
    Frame();
    EXPECT_FALSE(levels->IsLoading());
    EXPECT_TRUE(Raised("OnEnableBattleButton"));
    ASSERT_FALSE(recorder->raised.empty());
    EXPECT_EQ(recorder->raised[0], "OnDestroyAgents");
    EXPECT_EQ(recorder->raised[1], "OnLaoding2Out");
    EXPECT_TRUE(Raised("OnInItTiles"));
    EXPECT_FALSE(ui->loadingPanel->IsActiveSelf());
    // 2 is the value the overlay gives its animator when it plays out; 1 means it is coming in.
    EXPECT_EQ(overlay->CurrentId(), 2);
    Frame();
    EXPECT_EQ(engine.Scenes().GetSceneByName("Meadow")->GetHandle(), meadowHandle);
}

TEST_F(LevelSceneTest, LoadSetUpRunsInOrder) {
    StartGame();
    FinishLoad();
    recorder->raised.clear();
    // Stage 4 is past the tutorial, so the set-up enables both tower buttons and hides both hands.
    GameManager::SetTutorial(4);
    gm->Retry();
    FinishLoad();
    // The towers the load replaced re-check the purchase buttons as they go, at the end of the
    // frame the tiles were rebuilt in; the stage's set-up follows all of that, so it has the last word.
    const std::vector<std::string>& raised = recorder->raised;
    // Only the start of the list is compared, because the replaced towers add their own events
    // afterwards.
    const std::vector<std::string> expected = {"OnDestroyAgents",   "OnLaoding2Out", "OnDisableFastForwardButton",
                                               "OnUpdateLevelInfo", "OnInItTiles",   "OnTilesActivation"};
    // Asserted so that the iterator range in the next line stays inside the list.
    ASSERT_GE(raised.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(raised.begin(), raised.begin() + expected.size()), expected);
    // Searching from the back finds the last OnUpdateLevelInfo, and base() of that reverse
    // iterator points one past it. The event also occurs in the first list, so a search from the
    // front would cut at the wrong place.
    const auto lastLevelInfo = std::find(raised.rbegin(), raised.rend(), "OnUpdateLevelInfo");
    ASSERT_NE(lastLevelInfo, raised.rend());
    const std::vector<std::string> setUp(lastLevelInfo.base(), raised.end());
    const std::vector<std::string> expectedSetUp = {"OnEnableBattleButton",  "OnAddATowerButtonEnabled", "OnAddDTowerButtonEnabled",
                                                    "OnDisableClickingHand", "OnDisableDraggingHand",    "OnCheckAddATowerButton"};
    ASSERT_GE(setUp.size(), expectedSetUp.size());
    EXPECT_EQ(std::vector<std::string>(setUp.begin(), setUp.begin() + expectedSetUp.size()), expectedSetUp);
    // Only its presence is checked, not its position, since other events may come before it.
    EXPECT_NE(std::find(setUp.begin(), setUp.end(), "OnCheckAddDTowerButton"), setUp.end());
}

TEST_F(LevelSceneTest, ALoadClearsTheLastBattlesCountsAndSpeed) {
    StartGame();
    FinishLoad();
    // Leftovers of a finished battle. If the end flag survived the load, the next battle could not
    // be decided, and a kept speed would carry over into it.
    gm->PlayerTowers = 3;
    gm->EnemyTowers = 2;
    gm->FastForward = 3;
    gm->GameEndTriggered = true;
    GameManager::InLevelCash = 120;
    gm->Retry();
    FinishLoad();
    EXPECT_EQ(gm->PlayerTowers, 0);
    EXPECT_EQ(gm->EnemyTowers, 0);
    EXPECT_EQ(GameManager::InLevelCash, 0);
    EXPECT_EQ(gm->FastForward, 1);
    EXPECT_FALSE(gm->GameEndTriggered);
}

// A stored level id no level can have would hold the loading panel up for good, also after a
// restart: it is repaired before the first load.
// Without a single level that loads, the game says so and quits instead of showing a loading
// panel for ever.
TEST_F(LevelSceneTest, NoPlayableLevelSaysSoAndQuits) {
    // Points the resources at a folder that is not expected to exist, before the game starts and
    // looks for levels.
    platform::Resources::SetRoot(std::filesystem::temp_directory_path() / "tarnhold-no-levels-here");
    platform::CaptureLog log;
    StartGame();
    FinishLoad();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no playable level"));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(levels->LastLoadedLevelData(), nullptr);
}

// Pairs of the stored level id and the id that should be loaded instead.
class StoredLevelRepair : public LevelSceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StoredLevelRepair, AStoredLevelIdOutOfRangeIsRepairedAndTheLevelLoads) {
    const auto [stored, loaded] = GetParam();
    GameManager::SetCurrentLevel(stored);
    platform::CaptureLog log;
    StartGame();
    FinishLoad();
    // The warning names the stored key and the bad value, so the log still shows what was there
    // before the repair overwrote it.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "\"CurrentLevelId\" was " + std::to_string(stored)));
    ASSERT_NE(levels->LastLoadedLevelData(), nullptr);
    EXPECT_EQ(levels->LastLoadedLevelData()->id, loaded);
    // The repaired id is stored as well, not just used for this load.
    EXPECT_EQ(GameManager::CurrentLevel(), loaded);
    EXPECT_FALSE(ui->loadingPanel->IsActiveSelf());
    EXPECT_TRUE(Raised("OnInItTiles"));
}

// An id above the range becomes the last level and anything below 1 becomes level 1: 99 gives
// kMaxLevel, while 0, -5 and the smallest int give 1.
INSTANTIATE_TEST_SUITE_P(Ids, StoredLevelRepair,
                         ::testing::Values(std::pair{99, kMaxLevel}, std::pair{0, 1}, std::pair{-5, 1},
                                           std::pair{std::numeric_limits<int>::min(), 1}));

// A level that did not load (a bad file) is skipped: the next one that did stands in for it.
TEST_F(LevelSceneTest, ALevelThatDidNotLoadIsSkippedWithALogLine) {
    StartGame();
    FinishLoad();
    platform::CaptureLog log;
    // There is no higher level left to stand in for this id, so the choice wraps round to level 1.
    levels->LoadLevel(kMaxLevel + 1);
    FinishLoad();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "no level with id " + std::to_string(kMaxLevel + 1) + "; loading level 1 instead"));
    ASSERT_NE(levels->LastLoadedLevelData(), nullptr);
    EXPECT_EQ(levels->LastLoadedLevelData()->id, 1);
    EXPECT_FALSE(ui->loadingPanel->IsActiveSelf());
    // Between two loaded levels the next higher one stands in.
    EXPECT_EQ(levels->PlayableLevelIndexFor(0).value_or(99), levels->PlayableLevelIndexFor(-7).value_or(98));
}

TEST_F(LevelSceneTest, ASwapRemovesEveryOtherSceneAndLevelsMayChooseTheirOwn) {
    StartGame();
    FinishLoad();
    // Loaded outside the game's own swap, to show that such a scene is removed too. The stored id
    // 2 then brings in "Dunes".
    engine.Scenes().LoadScene("Tundra", platform::LoadSceneMode::Additive);
    GameManager::SetEnvironmentId(2);
    gm->Retry();
    FinishLoad();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Tarnhold", "Dunes"}));

    // With this flag the level's own environment wins over the stored one, so level 2 gives
    // "Tundra" although 2 is still stored.
    levels->loadLevelBasedEnvironments = true;
    GameManager::SetCurrentLevel(2);  // asks for environment 3
    gm->Retry();
    FinishLoad();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Tarnhold", "Tundra"}));
    // The icons keep following the stored ids.
    EXPECT_EQ(ui->currentEnvironmentIcon->GetSprite().image, icons[1]);
}

TEST_F(LevelSceneTest, LoadingOnlyTheEnvironmentLeavesTheBattleAlone) {
    StartGame();
    FinishLoad();
    recorder->raised.clear();
    levels->loadLevelBasedEnvironments = true;
    // The panel is opened by hand because this path does not go through a battle load; the
    // environment load has to close it again.
    ui->EnableLoadingPanel();
    levels->LoadEnvironment(2);  // level 2 asks for environment 3
    FinishLoad();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Tarnhold", "Tundra"}));
    EXPECT_FALSE(ui->loadingPanel->IsActiveSelf());
    // Not a single event may be raised, since an event such as OnInItTiles would rebuild the
    // running battle. The last loaded level also stays 1, although 2 was passed in.
    EXPECT_TRUE(recorder->raised.empty());
    EXPECT_EQ(levels->LastLoadedLevelData()->id, 1);
}

// --- Tutorial stages set up by a load ---

struct TutorialCase {
    int stage;
    // What the load should leave visible; dragging says whether the drag component is enabled.
    bool battle, agent, dino, hand, dragging;
    const char* handAt;  // placeholder the hand sits on, or nullptr when it is hidden
};

class TutorialSetUpTest : public LevelSceneTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialSetUpTest, OffersOnlyTheControlsOfTheStage) {
    const TutorialCase& c = GetParam();
    // The stage is stored before the start because the load reads it while setting up the
    // controls.
    GameManager::SetTutorial(c.stage);
    GameManager::SetStorageCash(1000);
    StartGame();
    FinishLoad();
    EXPECT_EQ(ui->battleButton->GetGameObject().IsActiveSelf(), c.battle);
    EXPECT_EQ(ui->agentTowerButton->button->GetGameObject().IsActiveSelf(), c.agent);
    EXPECT_EQ(ui->dinoTowerButton->button->GetGameObject().IsActiveSelf(), c.dino);
    EXPECT_EQ(ui->clickingHand->IsActiveSelf(), c.hand);
    EXPECT_EQ(drag->IsEnabled(), c.dragging);
    // Hidden at every stage, because the hand for dragging comes up through a purchase and not
    // through a load.
    EXPECT_FALSE(ui->draggingHand->IsActiveSelf());
    if (c.handAt) {
        const auto* hand = ui->clickingHand->GetComponent<platform::RectTransform>();
        const auto* target = engine.FindObjectByName(c.handAt)->GetComponent<platform::RectTransform>();
        // Compares anchored positions, so the hand and its placeholder have to be laid out in the
        // same way for this to mean anything.
        EXPECT_EQ(hand->GetAnchoredPosition(), target->GetAnchoredPosition());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Stages, TutorialSetUpTest, ::testing::Values(
    TutorialCase{0, true,  false, false, true,  false, "battleButtonPos"},
    TutorialCase{1, false, true,  false, true,  false, "agentTowerButtonPos"},
    TutorialCase{2, false, true,  false, true,  false, "agentTowerButtonPos"},
    TutorialCase{3, true,  true,  true,  false, true,  nullptr},
    TutorialCase{4, true,  true,  true,  false, true,  nullptr}),
    [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });
// clang-format on

TEST_F(LevelSceneTest, ANewPlayerIsLedThroughTheTutorialOverTheFirstLevels) {
    // Checks the whole chain of parents, so a control inside a hidden panel does not count as
    // shown.
    const auto shown = [](const platform::Component& control) { return control.GetGameObject().IsActiveInHierarchy(); };
    StartGame();
    FinishLoad();

    // Level 1, stage 0: only Battle.
    ASSERT_EQ(GameManager::Tutorial(), 0);
    EXPECT_FALSE(shown(*ui->agentTowerButton->button));
    Press(*ui->battleButton);
    // Pressing Battle, not winning, moves stage 0 on to 1; the win only brings the next level.
    EXPECT_EQ(GameManager::Tutorial(), 1);
    EXPECT_EQ(sdk.calls.back(), "started 1");
    WinBattle();
    ASSERT_TRUE(ui->levelCompletePanel->IsActiveSelf());
    Press(*homeButton);
    FinishLoad();
    Run(1.1f);  // the overlay plays out and stops catching taps

    // Level 2, stage 1: only the agent tower; buying it hands over to Battle.
    EXPECT_EQ(levels->LastLoadedLevelData()->id, 2);
    EXPECT_FALSE(shown(*ui->battleButton));
    EXPECT_TRUE(shown(*ui->agentTowerButton->button));
    EXPECT_TRUE(ui->clickingHand->IsActiveSelf());
    Press(*ui->agentTowerButton->button);
    // The purchase itself moves the stage on, which is why Battle can be pressed straight away on
    // the next line.
    EXPECT_EQ(GameManager::Tutorial(), 2);
    Press(*ui->battleButton);
    WinBattle();
    Press(*homeButton);
    FinishLoad();
    Run(1.1f);

    // Level 3, stage 2: the second agent tower, after which dragging is taught.
    EXPECT_EQ(levels->LastLoadedLevelData()->id, 3);
    EXPECT_FALSE(shown(*ui->battleButton));
    EXPECT_FALSE(drag->IsEnabled());
    Press(*ui->agentTowerButton->button);
    EXPECT_EQ(GameManager::Tutorial(), 3);
    EXPECT_TRUE(drag->IsEnabled());
    // This purchase switches dragging on in the running level, without a new load. The retry below
    // then hides the hand again.
    EXPECT_TRUE(ui->draggingHand->IsActiveSelf());

    // From stage 3 on (the merge moves it to 4) a load unlocks everything and hides both hands.
    gm->Retry();
    FinishLoad();
    EXPECT_TRUE(shown(*ui->battleButton));
    EXPECT_TRUE(shown(*ui->agentTowerButton->button));
    EXPECT_TRUE(shown(*ui->dinoTowerButton->button));
    EXPECT_FALSE(ui->clickingHand->IsActiveSelf());
    EXPECT_FALSE(ui->draggingHand->IsActiveSelf());
    EXPECT_TRUE(drag->IsEnabled());
}

// --- Deciding a battle ---

struct DecisionCase {
    // Also used as the test's name suffix.
    const char* name;
    int player, enemy;
    bool decided, won;
};

// Runs both counts through the decision directly, without fighting a battle.
class DecisionTest : public LevelSceneTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(DecisionTest, TheEnemySideIsCheckedFirst) {
    StartGame();
    FinishLoad();
    recorder->raised.clear();
    gm->PlayerTowers = GetParam().player;
    gm->EnemyTowers = GetParam().enemy;
    gm->GameCompleteCheck();
    gm->GameCompleteCheck();  // any number of checks decide at most once
    // The check runs twice above, so a count of 1 shows that the end flag stops the second call
    // from deciding again.
    EXPECT_EQ(std::count(recorder->raised.begin(), recorder->raised.end(), "OnBattleComplete"),
              GetParam().decided ? 1 : 0);
    EXPECT_EQ(gm->GameEndTriggered, GetParam().decided);
    EXPECT_EQ(Raised("OnPlayConfetti"), GetParam().won);
    // Only a win moves the level number on from 1; a loss and an undecided battle leave it alone.
    EXPECT_EQ(GameManager::CurrentLevelNumber(), GetParam().won ? 2 : 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counts, DecisionTest, ::testing::Values(
    DecisionCase{"BothEmptyIsAWin", 0, 0, true, true},
    DecisionCase{"EnemyEmpty", 2, 0, true, true},
    DecisionCase{"PlayerEmpty", 0, 3, true, false},
    DecisionCase{"BothStanding", 1, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(LevelSceneTest, AWinStoresAtOnceAndShowsThePanelsAtTwoAndTwoPointNineSeconds) {
    std::vector<int> completed;
    // The handler is identified by owner and name, and the same pair removes it further down. It
    // refers to a local list, so it must be gone before the test ends.
    GameManager::OnLevelComplete += {this, "record", [&](int n) { completed.push_back(n); }};
    StartGame();
    FinishLoad();
    recorder->raised.clear();
    sdk.calls.clear();

    gm->EnemyTowers = 0;
    gm->GameCompleteCheck();
    GameManager::OnLevelComplete -= {this, "record", nullptr};
    EXPECT_EQ(GameManager::CurrentLevel(), 2);
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 2);
    EXPECT_EQ(gm->PassedLevels(), 1);
    // The callback gets the number of the level just won, although the stored number is already 2.
    EXPECT_EQ(completed, std::vector<int>{1});
    // A win is reported to the SDK at once, without waiting for the panel.
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"finished won 0"});
    const std::vector<std::string> atOnce = {"OnBattleComplete", "OnPlayConfetti", "OnPlayWinningSound"};
    EXPECT_EQ(recorder->raised, atOnce);

    // The steps close in on each moment from both sides: 1.98 s and 2.02 s around the overlay at
    // 2.0 s, then 2.88 s and 2.92 s around the panel at 2.9 s.
    Run(1.98f);
    EXPECT_FALSE(Raised("OnLoading2In"));
    Run(0.04f);
    EXPECT_TRUE(Raised("OnLoading2In"));
    EXPECT_EQ(overlay->CurrentId(), 1);
    Run(0.86f);
    EXPECT_FALSE(ui->levelCompletePanel->IsActiveSelf());
    // The stored choice, the interstitial and the progress bar belong to the panel step, not to
    // the win itself.
    EXPECT_EQ(GameManager::ShowAddAgentButton(), 0);
    Run(0.04f);
    EXPECT_TRUE(ui->levelCompletePanel->IsActiveSelf());
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"finished won 0", "interstitial"}));
    EXPECT_EQ(GameManager::ShowAddAgentButton(), 1);
    EXPECT_FLOAT_EQ(GameManager::LevelProgress(), 0.4f);
    EXPECT_FLOAT_EQ(ui->progressLevelImage->GetFillAmount(), 0.4f);
    EXPECT_EQ(gm->LevelCounter(), 2);
    // The overlay hides itself a second after it came in, just after the panel is up.
    EXPECT_TRUE(overlay->GetComponent<platform::UiImage>()->IsEnabled());
    // Goes from 2.92 s to 3.02 s, past the overlay's hide at about 3.0 s.
    Run(0.1f);
    EXPECT_FALSE(overlay->GetComponent<platform::UiImage>()->IsEnabled());
}

TEST_F(LevelSceneTest, ALossStoresNothingAndRetryReplaysTheSameLevel) {
    StartGame();
    FinishLoad();
    // The level id and the level number are set apart here, so the 8 reported below shows that the
    // failure callback gets the number and not the id.
    GameManager::SetCurrentLevel(3);
    GameManager::SetCurrentLevelNumber(8);
    gm->Retry();
    FinishLoad();
    // Taken after the stored values are in place, so any difference later must come from the loss.
    const std::string before = StoredSettingsSnapshot();
    std::vector<int> failed;
    GameManager::OnLevelFailed += {this, "record", [&](int n) { failed.push_back(n); }};
    sdk.calls.clear();

    gm->PlayerTowers = 0;
    gm->EnemyTowers = 2;
    gm->GameCompleteCheck();
    GameManager::OnLevelFailed -= {this, "record", nullptr};
    EXPECT_EQ(failed, std::vector<int>{8});
    // Unlike a win, a loss is reported to the SDK only when its panel opens, just before the
    // interstitial.
    EXPECT_TRUE(sdk.calls.empty());
    Run(2.88f);
    EXPECT_FALSE(ui->levelFailedPanel->IsActiveSelf());
    Run(0.04f);
    EXPECT_TRUE(ui->levelFailedPanel->IsActiveSelf());
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"finished lost 0", "interstitial"}));
    EXPECT_EQ(StoredSettingsSnapshot(), before);

    gm->Retry();
    FinishLoad();
    EXPECT_FALSE(ui->levelFailedPanel->IsActiveSelf());
    EXPECT_EQ(levels->LastLoadedLevelData()->id, 3);
}

TEST_F(LevelSceneTest, EnvironmentsRotateEveryFiveWins) {
    struct AfterWin {
        int win, environment, next;
        const char* scene;  // loaded for the level after that win
    };
    // clang-format off
    const std::vector<AfterWin> expected = {
        {4, 1, 2, "Meadow"}, {5, 2, 3, "Dunes"}, {9, 2, 3, "Dunes"}, {10, 3, 1, "Tundra"},
        {14, 3, 1, "Tundra"}, {15, 1, 2, "Meadow"}};
    // clang-format on
    const std::vector<float> bar = {0.4f, 0.6f, 0.8f, 1.0f, 0.2f};
    StartGame();
    FinishLoad();
    std::size_t next = 0;
    for (int win = 1; win <= 15; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        WinAndGoHome();
        EXPECT_FLOAT_EQ(GameManager::LevelProgress(), bar[(win - 1) % 5]);
        if (next < expected.size() && expected[next].win == win) {
            EXPECT_EQ(GameManager::EnvironmentId(), expected[next].environment);
            EXPECT_EQ(GameManager::NextEnvironmentId(), expected[next].next);
            EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Tarnhold", expected[next].scene}));
            ++next;
        }
    }
    // Guards against rows that were silently skipped, which would happen if one of them were out
    // of order.
    EXPECT_EQ(next, expected.size());
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 16);
}

TEST_F(LevelSceneTest, AfterTheLastHandMadeLevelIdsAreDrawnFromFiveToTheLast) {
    // One below the last level, so a single win reaches the last one while levels are still taken
    // in order.
    GameManager::SetCurrentLevel(kMaxLevel - 1);
    StartGame();
    FinishLoad();
    WinAndGoHome();
    EXPECT_EQ(GameManager::CurrentLevel(), kMaxLevel);
    EXPECT_EQ(GameManager::ReachedToMaxLevel(), 0);
    std::set<int> drawn;
    // Every further win draws an id at random. The loaded level has to match the stored id each
    // time.
    for (int win = 0; win < 24; ++win) {
        WinAndGoHome();
        const int id = GameManager::CurrentLevel();
        EXPECT_GE(id, 5);
        EXPECT_LE(id, kMaxLevel);
        EXPECT_EQ(levels->LastLoadedLevelData()->id, id);
        drawn.insert(id);
    }
    EXPECT_EQ(GameManager::ReachedToMaxLevel(), 1);
    EXPECT_TRUE(gm->CanPlayRandomLevel());
    // Fixes the range as 5 to 7, so adding levels means changing this set. All three ids have to
    // come up within the 24 draws.
    EXPECT_EQ(drawn, (std::set<int>{5, 6, 7}));
    // One win to reach the last level and 24 after it, counted on from number 1. The number keeps
    // rising although the ids repeat.
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 1 + 25);
}

// --- Result panel choices ---

TEST_F(LevelSceneTest, RestartReplaysTheLevelJustWonUnderItsOldNumber) {
    StartGame();
    FinishLoad();
    WinBattle();
    // The win has already stored level 2. Restart takes the level id and number back to 1 but
    // leaves the count of passed levels as it is.
    const int passed = gm->PassedLevels();
    gm->Restart();
    FinishLoad();
    EXPECT_EQ(GameManager::CurrentLevel(), 1);
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 1);
    EXPECT_EQ(gm->PassedLevels(), passed);
    EXPECT_EQ(levels->LastLoadedLevelData()->id, 1);
    EXPECT_FALSE(ui->levelCompletePanel->IsActiveSelf());
}

TEST_F(LevelSceneTest, NextLevelOnlyReturnsToTheMainPanel) {
    StartGame();
    FinishLoad();
    Press(*ui->battleButton);
    WinBattle();
    // Cleared so that the list below holds only what NextLevel raises.
    recorder->raised.clear();
    gm->NextLevel();
    EXPECT_FALSE(ui->levelCompletePanel->IsActiveSelf());
    EXPECT_TRUE(ui->mainPanel->IsActiveSelf());
    EXPECT_FALSE(levels->IsLoading());
    EXPECT_EQ(recorder->raised, std::vector<std::string>{"OnPlayButtonClickSound"});
    // The next level was not loaded by this call; level 1 is still the one in place.
    EXPECT_EQ(levels->LastLoadedLevelData()->id, 1);
}

TEST_F(LevelSceneTest, AdvertisementNotifications) {
    std::vector<std::string> events;
    GameManager::OnAdsShown += {this, "ads", [&] { events.emplace_back("ads"); }};
    GameManager::OnRewardedAdShown += {this, "rewarded", [&] { events.emplace_back("rewarded"); }};
    GameManager::RewardedAdShown();
    // A rewarded advertisement raises its own event first and then the general one, so a listener
    // to both is told twice.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "ads"}));
    events.clear();
    sdk.interstitialShows = true;
    StartGame();
    FinishLoad();
    WinBattle();
    // Showing the advertisement is not enough; the notification waits until it is closed.
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(sdk.CloseInterstitial());
    EXPECT_EQ(events, std::vector<std::string>{"ads"});
    // Both handlers refer to the local list and are removed before it goes out of scope.
    GameManager::OnAdsShown -= {this, "ads", nullptr};
    GameManager::OnRewardedAdShown -= {this, "rewarded", nullptr};
}

}  // namespace
}  // namespace tarnhold::testing
