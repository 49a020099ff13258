// The bonus panel pays the multiplier of the zone under its needle: on the shipped panel, won on
// level 3 (the first win that offers the bonus), at every frame of a whole swing.

#include "GameFixture.h"

#include "app/automation/Scenario.h"
#include "ui/BonusMultiplierStrip.h"

#include <set>

namespace tarnhold::e2e {
namespace {

class BonusMultiplierTest : public GameFixture {};

TEST_F(BonusMultiplierTest, MultiplierPaidIsTheZoneUnderTheNeedleAtEveryFrameOfASwing) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    Json towers = Json::array();
    for (int tile = 1; tile <= 5; ++tile)
        towers.push_back({{"tileId", tile}, {"isEmpty", false}, {"towerType", 0}, {"towerId", 6}});
    Json steps = Json::array();
    steps.push_back({{"store", {{"TutorialCount", 3}, {"CurrentLevelId", 3}, {"CurrentLevelNumber", 3},
                                {"TilesData", Json({{"items", towers}}).dump()}}}});
    steps.push_back({{"restart", true}});
    const app::ScenarioResult setup = app::RunScenario(*session, steps);
    ASSERT_EQ(setup.failedSteps, 0) << setup.report.dump(2);
    ASSERT_EQ(TowersShown(Dump()["playerTiles"]), 5);

    ASSERT_TRUE(FightToResult()) << "the battle was not decided";
    ASSERT_TRUE(StepUntil([this] { return Shown("levelCompletePanelWithRewardSys") && Dump().contains("bonus"); }, 10.0f))
        << "the level-3 win offers the bonus";

    // Two swings, frame by frame: the zone shown and the multiplier a claim pays always agree, and
    // the needle visits every zone.
    std::set<float> zonesVisited;
    const int frames = static_cast<int>(2.0f * BonusMultiplierStrip::kSwingSeconds * 60.0f);
    for (int frame = 0; frame < frames; ++frame) {
        session->StepFrame();
        const Json state = Dump();
        ASSERT_TRUE(state.contains("bonus")) << "the panel closed at frame " << frame;
        const float zone = state["bonus"]["zone"].get<float>();
        ASSERT_GT(zone, 0.0f);
        EXPECT_EQ(state["bonus"]["multiplier"].get<float>(), zone) << "at frame " << frame;
        zonesVisited.insert(zone);
    }
    EXPECT_EQ(zonesVisited, (std::set<float>(BonusMultiplierStrip::kZones.begin(), BonusMultiplierStrip::kZones.end())));
}

}  // namespace
}  // namespace tarnhold::e2e
