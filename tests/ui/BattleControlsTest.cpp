/*
 * Drives the battle button and the speed button on a small HUD, by taps and by direct calls, and
 * checks the effect on the hub, the main panel, the tutorial stage and the fast-forward factor.
 * The fixture builds the HUD in one build bracket, switches the grabber on and steps a frame, so
 * tests start from a settled screen. The factor lives in the game manager, where both speed
 * controls change it and the label reads it.
 */
#include "UiGameTestSupport.h"

#include "ui/BattleButton.h"
#include "ui/FastForwardButton.h"
#include "ui/FastForwardInfo.h"
#include "ui/UIManager.h"

#include <string>
#include <vector>

namespace tarnhold::testing {
namespace {

using platform::GameObject;
using Names = std::vector<std::string>;

class BattleControlsTest : public UiGameTest {
protected:
    BattleControlsTest() {
        engine.BeginBuild();
        hud = &GameObject::Create("UIManager").AddComponent<UIManager>();
        mainPanel = &GameObject::Create("mainPanel");
        hud->mainPanel = *mainPanel;
        battleButton = &MakeButton("BattleButton", {400, 700});
        battle = &battleButton->GetGameObject().AddComponent<BattleButton>();
        battle->audioSource = MakeSource(battleButton->GetGameObject());
        speedButton = &MakeButton("FastForwardButton", {520, 700});
        speed = &speedButton->GetGameObject().AddComponent<FastForwardButton>();
        auto& info = Element("FastForwardInfo").GetGameObject().AddComponent<FastForwardInfo>();
        label = &info.GetGameObject().AddComponent<platform::Text>();
        info.text = *label;
        engine.EndBuild();
        // Switched on here so that the battle test can see the button switch it off.
        grabber->SetEnabled(true);
        engine.Step(1.0f / 60.0f);
    }

    UIManager* hud = nullptr;
    GameObject* mainPanel = nullptr;
    platform::Button* battleButton = nullptr;
    BattleButton* battle = nullptr;
    platform::Button* speedButton = nullptr;
    FastForwardButton* speed = nullptr;
    platform::Text* label = nullptr;
};

TEST_F(BattleControlsTest, BattleStartsTheFightInOrderAndReportsTheLevelNumber) {
    GameManager::SetTutorial(4);
    GameManager::SetCurrentLevelNumber(7);
    HubRecorder recorder(Hub());
    bool panelGoneAtTiles = false;
    // Samples the panel at the moment the tiles are told. A check after the tap could not tell
    // which of the two came first.
    Hub().OnTilesDeactivation += {this, "probe", [&] { panelGoneAtTiles = !mainPanel->IsActiveSelf(); }};
    Tap(*battleButton);
    EXPECT_EQ(recorder.raised, (Names{"OnBattleButtonPressed", "OnTilesDeactivation", "OnEnableFastForwardButton",
                                      "OnEnableLevelProgress"}));
    EXPECT_TRUE(panelGoneAtTiles) << "the main panel goes between the battle start and the tiles";
    EXPECT_FALSE(grabber->IsEnabled());
    EXPECT_EQ(sdk.calls, Names{"started 7"});
    EXPECT_TRUE(battle->audioSource->IsPlaying());
    EXPECT_EQ(GameManager::Tutorial(), 4);
}

TEST_F(BattleControlsTest, BattleMovesOnlyTheFirstTwoTutorialStages) {
    struct Case {
        int stage;
        int after;
    };
    // Stages 0 and 1 move on by one, while 2, 3 and 5 stay as they are, so pressing battle again
    // cannot carry the tutorial past 2.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{5, 5}}) {
        SCOPED_TRACE(c.stage);
        GameManager::SetTutorial(c.stage);
        battle->Battle();
        EXPECT_EQ(GameManager::Tutorial(), c.after);
    }
}

TEST_F(BattleControlsTest, SpeedCycle) {
    struct Case {
        int from;
        int to;
    };
    // The cycle is 1, 2, 3 and back to 1. Values outside it, such as 0, 4 and -2, also lead to 1,
    // so a stray factor recovers on the next press.
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{3, 1}, Case{0, 1}, Case{4, 1}, Case{-2, 1}})
        EXPECT_EQ(FastForwardButton::NextSpeed(c.from), c.to) << c.from;
}

TEST_F(BattleControlsTest, ThreePressesReturnTheFactorAndTheLabelToOne) {
    EXPECT_EQ(label->GetText(), "X1");
    HubRecorder recorder(Hub());
    const std::vector<std::pair<int, std::string>> expected = {{2, "X2"}, {3, "X3"}, {1, "X1"}};
    for (const auto& [factor, text] : expected) {
        Tap(*speedButton);
        EXPECT_EQ(gm->FastForward, factor);
        EXPECT_EQ(label->GetText(), text);
    }
    // One notification for each of the three presses, and nothing else on the hub.
    EXPECT_EQ(recorder.raised, Names(3, "OnFastForwardValueChanged"));
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f) << "the engine's time scale is never touched";
}

TEST_F(BattleControlsTest, SpawningControlSharesTheFactorButOnlyTellsTowers) {
    // Stand-ins for a unit (follows the fast-forward notification) and a tower (follows both).
    int unitFactor = 1, towerFactor = 1;
    Hub().OnFastForwardValueChanged += {this, "unit", [&] { unitFactor = gm->FastForward; }};
    Hub().OnFastForwardValueChanged += {this, "tower", [&] { towerFactor = gm->FastForward; }};
    Hub().OnFastSpawningValueChanged += {this, "tower", [&] { towerFactor = gm->FastForward; }};
    speed->FastForwardButtonPressed();
    speed->FastSpawningButtonPressed();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(gm->FastForward, 3);
    EXPECT_EQ(towerFactor, 3);
    EXPECT_EQ(unitFactor, 2);
    EXPECT_EQ(label->GetText(), "X3");
}

TEST_F(BattleControlsTest, LabelFollowsAFactorResetWithoutANotification) {
    speed->FastForwardButtonPressed();
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(label->GetText(), "X2");
    gm->SetFastForward(1);  // what a level load does
    // No button was pressed, so this frame alone has to bring the label back from X2.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(label->GetText(), "X1");
}

}  // namespace
}  // namespace tarnhold::testing
