/*
 * Checks the HUD controller: which panels it shows, how it reacts to gameplay notifications, and
 * what it does when something is disabled or not set. Most tests raise a notification on the hub,
 * or call the HUD directly, and then read the active state, the interactable flag, the label
 * colour or the hand position of the objects the fixture wired in. The subscriptions exist while
 * the HUD component is enabled, so one test also counts the handlers after switching it off and
 * on.
 */
#include "UiGameTestSupport.h"

#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"
#include "ui/AgentTowerButton.h"
#include "ui/BattleButton.h"
#include "ui/DinoTowerButton.h"
#include "ui/UIManager.h"

#include <functional>

namespace tarnhold::testing {
namespace {

using platform::GameObject;

// Builds a HUD with its panels, buttons and tutorial hands assigned, and keeps direct pointers to
// the ones the tests tap or measure.
class UIManagerTest : public UiGameTest {
protected:
    UIManagerTest() {
        // The panels are plain named objects, since the tests need just their active state. The
        // names matter too, because the notification test finds objects by name.
        auto object = [](const char* name) { return platform::Ref<GameObject>(GameObject::Create(name)); };
        engine.BeginBuild();
        GameObject& host = GameObject::Create("UIManager");
        hud = &host.AddComponent<UIManager>();
        hud->mainPanel = object("mainPanel");
        hud->levelCompletePanel = object("levelCompletePanel");
        hud->levelCompletePanelWithRewardSys = object("levelCompletePanelWithRewardSys");
        hud->levelFailedPanel = object("levelFailedPanel");
        hud->loadingPanel = object("loadingPanel");
        hud->agentTowerButtonRewarded = object("AgentTowerButtonRewarded");
        hud->dinoTowerButtonRewarded = object("DinoTowerButtonRewarded");
        hud->draggingHand = object("draggingHand");
        hud->RateUsPanel = object("RateUsPanel");

        agentButton = &MakeButton("AgentTowerButton", {0, 700});
        agentLabel = &agentButton->GetGameObject().AddComponent<platform::Text>();
        // This component sits on the HUD's host while its button is a separate object. Hiding the
        // control must therefore switch off the button's object, not the host, which would take
        // the HUD down with it.
        auto& agent = host.AddComponent<AgentTowerButton>();
        agent.button = *agentButton;
        agent.text = *agentLabel;
        hud->agentTowerButton = agent;
        dinoButton = &MakeButton("DinoTowerButton", {120, 700});
        auto& dino = host.AddComponent<DinoTowerButton>();
        dino.button = *dinoButton;
        hud->dinoTowerButton = dino;
        battle = &MakeButton("BattleButton", {240, 700});
        hud->battleButton = battle->GetGameObject().AddComponent<BattleButton>();

        hand = &Element("clickingHand", {5, 5});
        hud->clickingHand = hand->GetGameObject();
        // These markers have distinct x positions of 10, 130 and 250, so the place where the hand
        // ends up tells which one it was sent to.
        hud->agentTowerButtonPos = Element("agentTowerButtonPos", {10, 690});
        hud->dinoTowerButtonPos = Element("dinoTowerButtonPos", {130, 690});
        hud->battleButtonPos = Element("battleButtonPos", {250, 690});
        engine.EndBuild();
        engine.Step(1.0f / 60.0f);
        // Both win panels are switched off after start-up, so a test that finds one active knows
        // that the HUD showed it.
        hud->levelCompletePanel->SetActive(false);
        hud->levelCompletePanelWithRewardSys->SetActive(false);
    }

    static bool Shown(const platform::Ref<GameObject>& object) { return object->IsActiveSelf(); }

    UIManager* hud = nullptr;
    platform::Button* agentButton = nullptr;
    platform::Text* agentLabel = nullptr;
    platform::Button* dinoButton = nullptr;
    platform::Button* battle = nullptr;
    platform::RectTransform* hand = nullptr;
};

// The reward variant begins at level id 4, and the cases 3 and 4 sit on either side of that limit.
// The id is the one already advanced by the win, so it is the stored value at the moment the panel
// opens.
TEST_F(UIManagerTest, WinPanelDependsOnTheAdvancedLevelIdAndFollowsTheWinSound) {
    struct Case {
        int levelId;
        bool rewardPanel;
    };
    for (const Case c : {Case{2, false}, Case{3, false}, Case{4, true}, Case{9, true}}) {
        SCOPED_TRACE(c.levelId);
        // Clears the panel of the previous case, so that exactly one variant can be active after
        // the call.
        hud->DisableLevelCompletePanel();
        GameManager::SetCurrentLevel(c.levelId);
        // A new recorder for each case keeps the list to a single entry, the sound raised by this
        // one call.
        HubRecorder recorder(Hub());
        hud->EnableLevelCompletePanel();
        EXPECT_EQ(recorder.raised, std::vector<std::string>{"OnPlayWinningSound"});
        EXPECT_EQ(Shown(hud->levelCompletePanel), !c.rewardPanel);
        EXPECT_EQ(Shown(hud->levelCompletePanelWithRewardSys), c.rewardPanel);
    }
}

// Shows both variants at once, which a win never does, to prove that hiding does not depend on the
// current level id.
TEST_F(UIManagerTest, HidingTheWinPanelHidesBothVariants) {
    hud->levelCompletePanel->SetActive(true);
    hud->levelCompletePanelWithRewardSys->SetActive(true);
    hud->DisableLevelCompletePanel();
    EXPECT_FALSE(Shown(hud->levelCompletePanel));
    EXPECT_FALSE(Shown(hud->levelCompletePanelWithRewardSys));
}

TEST_F(UIManagerTest, LossPanelFollowsTheFailSoundAndAllPanelsCanBeHidden) {
    HubRecorder recorder(Hub());
    hud->EnableLevelFailedPanel();
    EXPECT_EQ(recorder.raised, std::vector<std::string>{"OnPlayFailSound"});
    EXPECT_TRUE(Shown(hud->levelFailedPanel));
    hud->EnableLoadingPanel();
    // Several panels are made visible first, so that hiding them is a real change and not the
    // state they started in.
    hud->levelCompletePanel->SetActive(true);
    hud->DisableAllPanels();
    for (auto* panel : {&hud->mainPanel, &hud->levelCompletePanel, &hud->levelCompletePanelWithRewardSys,
                        &hud->levelFailedPanel, &hud->loadingPanel})
        EXPECT_FALSE(Shown(*panel)) << (*panel)->GetName();
}

// One table covers the notifications that switch a control. Each row raises one of them and reads
// one yes-or-no state, and the rows share a single HUD, so a row starts from what the rows before
// it left behind.
TEST_F(UIManagerTest, NotificationsShowAndHideTheirControls) {
    struct Case {
        // Pointers to the hub's const raising methods let the loop call each row's notification on
        // the live hub.
        void (GameplayEvents::*raise)() const;
        std::function<bool()> state;
        bool expected;
        const char* what;
    };
    // The object is looked up when the state is read, not when the table is built. The lookup has
    // to find inactive objects as well, since half of these rows check for one that was just
    // hidden.
    const auto active = [](const char* name) {
        return [name] { return platform::Engine::Current().FindObjectByName(name)->IsActiveSelf(); };
    };
    // For the buttons, the disabling row comes before the enabling one, so the second has
    // something to undo. Reordering a pair would let the enabling row pass on a control that was
    // visible all along. The last four button rows read the interactable flag, as greying out
    // leaves the button visible.
    const Case cases[] = {
        {&GameplayEvents::DisableAddATowerButton, active("AgentTowerButton"), false, "agent hidden"},
        {&GameplayEvents::EnableAddATowerButton, active("AgentTowerButton"), true, "agent shown"},
        {&GameplayEvents::DisableAddDTowerButton, active("DinoTowerButton"), false, "dino hidden"},
        {&GameplayEvents::EnableAddDTowerButton, active("DinoTowerButton"), true, "dino shown"},
        {&GameplayEvents::DisableAgentTowerButtonRewarded, active("AgentTowerButtonRewarded"), false, "agent ad off"},
        {&GameplayEvents::EnableAgentTowerButtonRewarded, active("AgentTowerButtonRewarded"), true, "agent ad on"},
        {&GameplayEvents::DisableDinoTowerButtonRewarded, active("DinoTowerButtonRewarded"), false, "dino ad off"},
        {&GameplayEvents::EnableDinoTowerButtonRewarded, active("DinoTowerButtonRewarded"), true, "dino ad on"},
        {&GameplayEvents::DisableBattleButton, active("BattleButton"), false, "battle hidden"},
        {&GameplayEvents::EnableBattleButton, active("BattleButton"), true, "battle shown"},
        {&GameplayEvents::EnableClickingHand, active("clickingHand"), true, "hand shown"},
        {&GameplayEvents::DisableClickingHand, active("clickingHand"), false, "hand hidden"},
        {&GameplayEvents::EnableDraggingHand, active("draggingHand"), true, "drag hand shown"},
        {&GameplayEvents::DisableDraggingHand, active("draggingHand"), false, "drag hand hidden"},
        {&GameplayEvents::DisableAddATowerButtonInteraction,
         [this] { return agentButton->IsInteractable(); }, false, "agent greyed"},
        {&GameplayEvents::EnableAddATowerButtonInteraction,
         [this] { return agentButton->IsInteractable(); }, true, "agent pressable"},
        {&GameplayEvents::DisableAddDTowerButtonInteraction,
         [this] { return dinoButton->IsInteractable(); }, false, "dino greyed"},
        {&GameplayEvents::EnableAddDTowerButtonInteraction,
         [this] { return dinoButton->IsInteractable(); }, true, "dino pressable"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the check itself is the same line for the
        // whole table.
        SCOPED_TRACE(c.what);
        (Hub().*c.raise)();
        EXPECT_EQ(c.state(), c.expected);
    }
}

TEST_F(UIManagerTest, GreyingOutKeepsTheLabelColourAndDimsItsAlpha) {
    // Three different colour channels would reveal a greyed label that was replaced by a fixed
    // colour. Only alpha may change, from 1.0 to 0.3 and back.
    agentLabel->SetColour({0.2f, 0.4f, 0.6f, 1.0f});
    Hub().DisableAddATowerButtonInteraction();
    EXPECT_EQ(agentLabel->GetColour(), glm::vec4(0.2f, 0.4f, 0.6f, 0.3f));
    // The listener counts real clicks, so the tap on the disabled button has to leave it at 0 and
    // the tap after enabling brings it to 1, not 2.
    int clicks = 0;
    agentButton->AddListener([&clicks] { ++clicks; });
    Tap(*agentButton);
    EXPECT_EQ(clicks, 0) << "a greyed-out button takes no clicks";
    Hub().EnableAddATowerButtonInteraction();
    EXPECT_EQ(agentLabel->GetColour(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    Tap(*agentButton);
    EXPECT_EQ(clicks, 1);
}

// The hand is hidden first, then sent to the three markers in turn. Position and visibility are
// separate notifications, so a move must not switch the hand on.
TEST_F(UIManagerTest, MovingTheTappingHandDoesNotShowIt) {
    hand->GetGameObject().SetActive(false);
    Hub().ClickingHandToBattleButton();
    // The hand takes over the marker's anchored position exactly, with no offset of its own.
    EXPECT_EQ(hand->GetAnchoredPosition(), glm::vec2(250, 690));
    EXPECT_FALSE(hand->GetGameObject().IsActiveSelf());
    Hub().ClickingHandToAgentTowerButton();
    EXPECT_EQ(hand->GetAnchoredPosition(), glm::vec2(10, 690));
    Hub().ClickingHandToDinoTowerButton();
    EXPECT_EQ(hand->GetAnchoredPosition(), glm::vec2(130, 690));
    EXPECT_FALSE(hand->GetGameObject().IsActiveSelf());
}

// No frame is stepped between EndBuild and the notification, so the new HUD must already be
// subscribed and must not depend on anything prepared in its first frame. The hand moves from {0,
// 0} to {640, 20}.
TEST_F(UIManagerTest, HandCanBePointedBeforeTheHudsFirstFrame) {
    engine.BeginBuild();
    auto& early = GameObject::Create("EarlyHud").AddComponent<UIManager>();
    platform::RectTransform& earlyHand = Element("earlyHand", {0, 0});
    early.clickingHand = earlyHand.GetGameObject();
    early.battleButtonPos = Element("earlyBattlePos", {640, 20});
    engine.EndBuild();
    Hub().ClickingHandToBattleButton();  // the level loader may do this before any Start
    EXPECT_EQ(earlyHand.GetAnchoredPosition(), glm::vec2(640, 20));
}

// Covers both directions: a disabled HUD must leave the battle button alone, and an enabled one
// must react again.
TEST_F(UIManagerTest, DisabledHudIgnoresNotificationsAndReEnablingSubscribesOnce) {
    hud->SetEnabled(false);
    Hub().DisableBattleButton();
    EXPECT_TRUE(battle->GetGameObject().IsActiveSelf());
    // Going on, off and on again would leave two or more handlers behind if enabling added one
    // without disabling removing it. The count of 1 shows that the two are balanced.
    hud->SetEnabled(true);
    hud->SetEnabled(false);
    hud->SetEnabled(true);
    EXPECT_EQ(Hub().OnDisableBattleButton.Count(), 1u);
    Hub().DisableBattleButton();
    EXPECT_FALSE(battle->GetGameObject().IsActiveSelf());
    // Switching the component off and on must not lose its place as the shared instance.
    EXPECT_EQ(UIManager::Instance().Get(), hud);
}

// Empties two references and then uses both, one through a notification and one through a direct
// call. Each must end in an error that names the missing field, not in a crash.
TEST_F(UIManagerTest, AMissingPanelIsLoggedAndTheOtherHandlersOfTheRaiseStillRun) {
    hud->RateUsPanel.Reset();
    int after = 0;
    // This handler is added after the HUD's own, so it can show that the raise carries on once the
    // HUD has met its missing button.
    Hub().OnEnableBattleButton += {this, "after", [&after] { ++after; }};
    hud->battleButton.Reset();
    // The capture has to exist before the two calls, because it is their messages that are
    // searched below.
    platform::CaptureLog log;
    Hub().EnableBattleButton();
    hud->EnablerateUspanel();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "battleButton"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "RateUsPanel"));
}

}  // namespace
}  // namespace tarnhold::testing
