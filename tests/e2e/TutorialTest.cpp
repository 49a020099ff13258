// A fresh installation plays the tutorial and on through level 6, checking what the player sees
// and what is stored at each step.
#include "GameFixture.h"

#include "app/automation/Bot.h"
#include "game/GameManager.h"

namespace tarnhold::e2e {
namespace {

class TutorialTest : public GameFixture {};

Json Tower(int type, int level) { return Json{{"towerType", type}, {"towerId", level}}; }
// The dump's tower without its health, which changes in every battle.
Json KindAndLevel(const Json& tower) {
    if (tower.is_null()) return nullptr;
    return Tower(tower["towerType"].get<int>(), tower["towerId"].get<int>());
}
constexpr int kAgent = 0;
constexpr int kDino = 1;

TEST_F(TutorialTest, FreshInstallationPlaysTheTutorialThroughLevelSix) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());

    // --- The first screen: 25 coins, prices 25, level 1, one level-1 dino tower on tile 2. ---
    Json first = Dump();
    const Json& stored = first["stored"];
    EXPECT_EQ(stored["Storage Cash"], 25);
    EXPECT_EQ(stored["AddATowerCost"], 25);
    EXPECT_EQ(stored["AddDTowerCost"], 25);
    EXPECT_EQ(stored["CurrentLevelId"], 1);
    EXPECT_EQ(stored["CurrentLevelNumber"], 1);
    EXPECT_EQ(stored["EnvironmentId"], 1);
    EXPECT_EQ(stored["NextEnvironmentId"], 2);
    EXPECT_EQ(stored["TutorialCount"], 0);
    EXPECT_EQ(stored["GameManagerFirstTime"], 1);
    EXPECT_EQ(TowersShown(first["playerTiles"]), 1);
    EXPECT_EQ(KindAndLevel(PlayerTower(first, 2)), Tower(kDino, 1));
    EXPECT_EQ(first["PlayerTowers"], 1);
    EXPECT_GT(first["EnemyTowers"].get<int>(), 0);
    EXPECT_EQ(first["EnemyTowers"], TowersShown(first["enemyTiles"]));
    // Stage 0: only the battle button is offered.
    EXPECT_TRUE(first["controls"]["BattleButton"]["interactable"]);
    EXPECT_FALSE(first["controls"]["AgentTowerButton"]["visible"]);
    EXPECT_FALSE(first["controls"]["DinoTowerButton"]["visible"]);
    EXPECT_TRUE(first["panels"]["mainPanel"]);
    ASSERT_EQ(first["environmentScenes"].size(), 1u);
    const Json firstEnvironment = first["environmentScenes"][0];

    // --- Level 1: battle with the starting tower. ---
    ASSERT_TRUE(FightToResult());
    Json won1 = Dump();
    EXPECT_EQ(won1["stored"]["TutorialCount"], 1);
    EXPECT_TRUE(won1["panels"]["levelCompletePanel"]) << "level 1 is won with the starting tower";
    EXPECT_EQ(won1["stored"]["CurrentLevelId"], 2);
    EXPECT_EQ(won1["stored"]["CurrentLevelNumber"], 2);
    EXPECT_EQ(won1["stored"]["PassedLevelCount"], 1);
    EXPECT_EQ(won1["stored"]["ShowAddAgentButton"], 1);
    EXPECT_GT(won1["stored"]["Storage Cash"].get<int>(), 25) << "attacks earn coins";
    EXPECT_EQ(won1["stored"]["Storage Cash"].get<int>(), 25 + won1["InLevelCash"].get<int>());
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(WaitForNextLevel());

    // --- Level 2, stage 1: the first agent tower goes on tile 3. ---
    Json build2 = Dump();
    EXPECT_EQ(build2["InLevelCash"], 0);
    EXPECT_EQ(build2["FastForward"], 1);
    EXPECT_TRUE(build2["controls"]["AgentTowerButton"]["interactable"]);
    const int cashBefore = build2["stored"]["Storage Cash"].get<int>();
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    session->StepFrames(5);
    Json bought = Dump();
    EXPECT_EQ(KindAndLevel(PlayerTower(bought, 3)), Tower(kAgent, 1));
    EXPECT_EQ(bought["stored"]["Storage Cash"], cashBefore - 25);
    EXPECT_EQ(bought["stored"]["AddATowerCost"], 25 + 2 * 150);
    EXPECT_EQ(bought["stored"]["TutorialCount"], 2);
    EXPECT_EQ(bought["PlayerTowers"], 2);
    EXPECT_TRUE(bought["controls"]["BattleButton"]["visible"]);
    EXPECT_FALSE(bought["controls"]["AgentTowerButton"]["visible"]);
    EXPECT_TRUE(app::Bot::CheckStoredLayout(session->Engine()).empty()) << app::Bot::CheckStoredLayout(session->Engine());

    ASSERT_TRUE(FightToResult());
    Json won2 = Dump();
    EXPECT_EQ(won2["stored"]["TutorialCount"], 2) << "battle leaves stage 2 alone";
    ASSERT_TRUE(won2["panels"]["levelCompletePanel"]) << "level 2 is won";
    EXPECT_EQ(won2["stored"]["CurrentLevelId"], 3);
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(WaitForNextLevel());

    // --- Level 3, stage 2: the second agent tower goes on tile 4, then the two merge. ---
    Json build3 = Dump();
    EXPECT_EQ(KindAndLevel(PlayerTower(build3, 3)), Tower(kAgent, 1)) << "the layout is rebuilt from the store";
    ASSERT_TRUE(build3["controls"]["AgentTowerButton"]["interactable"])
        << "coins " << build3["stored"]["Storage Cash"] << ", price " << build3["stored"]["AddATowerCost"];
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    session->StepFrames(5);
    Json second = Dump();
    EXPECT_EQ(KindAndLevel(PlayerTower(second, 4)), Tower(kAgent, 1));
    EXPECT_EQ(second["stored"]["TutorialCount"], 3);
    EXPECT_EQ(second["stored"]["AddATowerCost"], 325 + 3 * 150);
    EXPECT_FALSE(second["controls"]["BattleButton"]["visible"]) << "stage 3 wants the merge first";

    app::StepOutcome drag = driver->Drag(4, 3);
    ASSERT_TRUE(drag.ok) << drag.error;
    session->StepFrames(10);
    Json merged = Dump();
    EXPECT_EQ(KindAndLevel(PlayerTower(merged, 3)), Tower(kAgent, 2));
    EXPECT_TRUE(PlayerTower(merged, 4).is_null());
    EXPECT_EQ(merged["stored"]["TutorialCount"], 4);
    EXPECT_EQ(merged["PlayerTowers"], 2);
    EXPECT_TRUE(merged["controls"]["BattleButton"]["interactable"]);
    EXPECT_TRUE(app::Bot::CheckStoredLayout(session->Engine()).empty()) << app::Bot::CheckStoredLayout(session->Engine());

    ASSERT_TRUE(FightToResult());
    Json won3 = Dump();
    // The win stored level id 4: from now on the panel offers the bonus.
    EXPECT_EQ(won3["stored"]["CurrentLevelId"], 4);
    ASSERT_TRUE(won3["panels"]["levelCompletePanelWithRewardSys"]);
    EXPECT_FALSE(won3["panels"]["levelCompletePanel"]);
    ASSERT_NO_FATAL_FAILURE(Press("NoClaimButton"));
    ASSERT_TRUE(WaitForNextLevel());

    // --- Levels 4 to 6, free play: the bot plays them (losses are retried). ---
    app::BotConfig config;
    config.levels = 1;
    config.claimChance = 0.0f;
    for (int battle = 0; battle < 8 && GameManager::CurrentLevelNumber() < 7; ++battle) {
        app::Bot bot(*session, config);
        ASSERT_TRUE(bot.Run()) << bot.Failure();
    }
    Json end = Dump();
    EXPECT_EQ(end["stored"]["CurrentLevelNumber"], 7);
    EXPECT_EQ(end["stored"]["TutorialCount"], 4);
    // Five wins changed the environment once; the sixth counts towards the next change.
    EXPECT_EQ(end["stored"]["EnvironmentId"], 2);
    EXPECT_EQ(end["stored"]["PassedLevelCount"], 1);
    ASSERT_EQ(end["environmentScenes"].size(), 1u);
    EXPECT_NE(end["environmentScenes"][0], firstEnvironment);
}

}  // namespace
}  // namespace tarnhold::e2e
