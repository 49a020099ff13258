// A battle is decided at every speed of the speed control, played through the scenario runner on
// the shipped content: a player army against level 29's towers, at 1x, 2x and 3x.

#include "GameFixture.h"

#include "app/automation/Scenario.h"

namespace tarnhold::e2e {
namespace {

class BattleSpeedTest : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(BattleSpeedTest, BattleIsDecidedAtEverySpeed) {
    const int presses = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    Json steps = Json::parse(R"([
        {"store": {"TutorialCount": 3, "Storage Cash": 1000, "CurrentLevelId": 29}},
        {"restart": true},
        {"press": "AgentTowerButton"}, {"frames": 10},
        {"press": "DinoTowerButton"}, {"frames": 10},
        {"press": "AgentTowerButton"}, {"frames": 10},
        {"press": "DinoTowerButton"}, {"frames": 10},
        {"press": "AgentTowerButton"}, {"frames": 10},
        {"drag": {"from": 4, "to": 1}}, {"frames": 10},
        {"drag": {"from": 3, "to": 2}}, {"frames": 10},
        {"press": "BattleButton"}, {"frames": 5}
    ])");
    for (int i = 0; i < presses; ++i) {
        steps.push_back({{"press", "FastForwardButton"}});
        steps.push_back({{"frames", 5}});
    }
    steps.push_back({{"dump", "battle"}});
    const app::ScenarioResult result = app::RunScenario(*session, steps);
    ASSERT_EQ(result.failedSteps, 0) << result.report.dump(2);
    const Json& battle = result.report["dumps"]["battle"];
    ASSERT_EQ(battle["FastForward"], 1 + presses);
    ASSERT_EQ(battle["PlayerTowers"], 4);
    ASSERT_EQ(battle["EnemyTowers"], 4);

    // At 1x this battle is over in about 40 s; stalled at 3x it went on for over ten minutes.
    ASSERT_TRUE(StepUntil([this] { return ResultShown(); }, 90.0f)) << "the battle at " << 1 + presses << "x was not decided";
    const Json state = Dump();
    EXPECT_TRUE(state["GameEndTriggered"].get<bool>());
    EXPECT_TRUE(state["PlayerTowers"] == 0 || state["EnemyTowers"] == 0) << state.dump();
}

INSTANTIATE_TEST_SUITE_P(Speeds, BattleSpeedTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "x" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace tarnhold::e2e
