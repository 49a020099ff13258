// What a relaunch keeps, and replays: the same scenario with the same seed gives the same report.
#include "GameFixture.h"

#include "app/automation/Bot.h"
#include "app/automation/Scenario.h"
#include "game/GameManager.h"

namespace tarnhold::e2e {
namespace {

// Runs a whole game session through the fixture and judges it by what comes back: state dumps from
// both sides of a restart, two reports of one scripted scenario, and the texts the bot's checks
// return once the store is altered under a running game. Each test begins with StartFreshGame, so
// none depends on what another one stored. The store and the base are compared separately, since
// either could be right while the other is wrong.
class PersistenceTest : public GameFixture {};

TEST_F(PersistenceTest, RestartKeepsCoinsPricesLevelAndLayout) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    ASSERT_TRUE(FightToResult());
    // A win is stored the moment it is decided; a quit before the panel would keep it too.
    ASSERT_TRUE(Dump()["panels"]["levelCompletePanel"]);
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(WaitForNextLevel());
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    session->StepFrames(5);
    Json before = Dump();
    // Tile 3 now holds the tower just bought, so the comparison after the restart covers a
    // purchase and not only the starting layout.
    ASSERT_FALSE(PlayerTower(before, 3).is_null());

    std::string error;
    ASSERT_TRUE(session->Restart(&error)) << error;
    ASSERT_TRUE(session->StepUntilInteractive());
    Json after = Dump();

    for (const char* key : {"Storage Cash", "AddATowerCost", "AddDTowerCost", "CurrentLevelId", "CurrentLevelNumber",
                            "TutorialCount", "PassedLevelCount", "EnvironmentId", "TilesData"})
        EXPECT_EQ(after["stored"][key], before["stored"][key]) << key;
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(after["playerTiles"].size(), before["playerTiles"].size());
    for (std::size_t i = 0; i < before["playerTiles"].size(); ++i) {
        const Json& was = before["playerTiles"][i]["tower"];
        const Json& now = after["playerTiles"][i]["tower"];
        EXPECT_EQ(now.is_null(), was.is_null()) << "tile " << before["playerTiles"][i]["tileId"];
        // Type and id are read only when both sides have a tower; a tower on one side alone is
        // reported by the check above.
        if (!was.is_null() && !now.is_null()) {
            EXPECT_EQ(now["towerType"], was["towerType"]);
            EXPECT_EQ(now["towerId"], was["towerId"]);
        }
    }
    EXPECT_EQ(after["PlayerTowers"], before["PlayerTowers"]);
    EXPECT_TRUE(app::Bot::CheckStoredLayout(session->Engine()).empty()) << app::Bot::CheckStoredLayout(session->Engine());
}

TEST_F(PersistenceTest, SameScenarioSameSeedSameReport) {
    const char* text = R"({"steps": [
        {"dump": "start"},
        {"press": "BattleButton"},
        {"press": "FastForwardButton"},
        {"wait": 12},
        {"dump": "battle"},
        {"focus": false},
        {"wait": 1},
        {"dump": "paused"},
        {"focus": true},
        {"wait": 30},
        {"dump": "later"}
    ]})";
    app::ScenarioParse scenario = app::ParseScenario(text);
    ASSERT_TRUE(scenario.Ok()) << scenario.error;
    // The lambda returns a value, so the fatal-failure macro cannot be used in it; a failed start
    // is caught by hand and gives a null report.
    auto play = [&](std::uint64_t seed) {
        StartFreshGame(platform::DisplayMode::Headless, seed);
        if (!session || HasFatalFailure()) return Json();
        app::ScenarioResult result = app::RunScenario(*session, scenario.steps);
        EXPECT_EQ(result.failedSteps, 0) << result.report["steps"].dump(2);
        Json report = result.report;
        // Ends this game so that the next call starts from nothing. GoogleTest calls TearDown
        // again after the test body, so it must cope with a game already gone.
        TearDown();
        return report;
    };
    Json first = play(21);
    Json second = play(21);
    EXPECT_EQ(first, second);
    // Losing focus freezes the game: nothing moved while it was away.
    EXPECT_EQ(first["dumps"]["paused"]["timeScale"], 0.0f);
    EXPECT_EQ(first["dumps"]["later"]["timeScale"], 1.0f);
    EXPECT_EQ(first["dumps"]["battle"]["FastForward"], 2);
    // Focus is lost in the step right after the "battle" dump, so the units must match exactly
    // despite the one-second wait.
    EXPECT_EQ(first["dumps"]["paused"]["units"], first["dumps"]["battle"]["units"]);
}

TEST_F(PersistenceTest, BotNoticesAStoredLayoutThatDisagreesWithTheBase) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    // Both checks must pass first, so that the messages below can only come from the altered
    // store.
    EXPECT_EQ(app::Bot::CheckStoredLayout(session->Engine()), "");
    EXPECT_EQ(app::Bot::CheckTowerCounts(session->Engine()), "");
    // The base shows the dino tower on tile 2; the store now claims a level-3 agent tower there.
    session->Store().SetString("TilesData", R"({"items":[{"tileId":2,"isEmpty":false,"towerType":0,"towerId":3}]})");
    EXPECT_EQ(app::Bot::CheckStoredLayout(session->Engine()),
              "tile 2 holds kind 1 level 1 but the stored layout says kind 0 level 3");
    session->Store().SetString("TilesData", R"({"items":[]})");
    EXPECT_EQ(app::Bot::CheckStoredLayout(session->Engine()), "tile 2 holds a tower the stored layout does not have");
    session->Store().SetInt("Storage Cash", -5);
    EXPECT_EQ(app::Bot::CheckPurse(), "the purse fell to -5");
}

}  // namespace
}  // namespace tarnhold::e2e
