/*
 * Checks the event hub from two sides. The table-driven tests walk GameplayEvents::Catalogue() and
 * call the raise operations through the member pointers in its rows, which ties names, order and
 * wiring together. The other tests follow the hub through its life with BattleListener as the
 * subscriber: registration, switching off and on, scene loads and destruction. A hub has to exist
 * before a BattleListener is enabled, because the listener subscribes through
 * GameplayEvents::Instance().
 */
#include "GameTestSupport.h"

#include "platform/core/Scene.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarnhold::testing {
namespace {

using platform::GameObject;

// The hub's notifications and raise operations, in declaration order. Scripts and saved
// automation address them by these names.
const std::vector<std::pair<std::string_view, std::string_view>> kExpectedTable = {
    {"OnEnableAgentTowerButtonRewarded", "EnableAgentTowerButtonRewarded"},
    {"OnEnableDinoTowerButtonRewarded", "EnableDinoTowerButtonRewarded"},
    {"OnDisableAgentTowerButtonRewarded", "DisableAgentTowerButtonRewarded"},
    {"OnDisableDinoTowerButtonRewarded", "DisableDinoTowerButtonRewarded"},
    {"OnAddAgentTowerButton", "AddAgentTower"},
    {"OnAddAgentTowerButtonRewarded", "AddAgentTowerRewarded"},
    {"OnAddDinoTowerButtonRewarded", "AddDinoTowerRewarded"},
    {"OnAddDinoTowerButton", "AddDinoTowerButton"},
    {"OnEnableBattleButton", "EnableBattleButton"},
    {"OnDisableBattleButton", "DisableBattleButton"},
    {"OnClickingHandToBattleButton", "ClickingHandToBattleButton"},
    {"OnClickingHandToAgentTowerButton", "ClickingHandToAgentTowerButton"},
    {"OnClickingHandToDinoTowerButton", "ClickingHandToDinoTowerButton"},
    {"OnFastForwardValueChanged", "FastForwardValueChanged"},
    {"OnFastSpawningValueChanged", "FastSpawningValueChanged"},
    {"OnSoundEnable", "SoundEnable"},
    {"OnSoundDisable", "SoundDisable"},
    {"OnBattleButtonPressed", "BattleButtonPressed"},
    {"OnBattleComplete", "BattleCompleted"},
    {"OnDestroyAgents", "DestroyAgents"},
    {"OnTilesActivation", "ActivateTiles"},
    {"OnTilesDeactivation", "DeactivateTiles"},
    {"OnUpdateLevelInfo", "UpdateLevelInfo"},
    {"OnInItTiles", "InItTiles"},
    {"OnEnableClickingHand", "EnableClickingHand"},
    {"OnDisableClickingHand", "DisableClickingHand"},
    {"OnEnableDraggingHand", "EnableDraggingHand"},
    {"OnDisableDraggingHand", "DisableDraggingHand"},
    {"OnAddATowerButtonEnabled", "EnableAddATowerButton"},
    {"OnAddATowerButtonDisabled", "DisableAddATowerButton"},
    {"OnAddATowerButtonInteractable", "EnableAddATowerButtonInteraction"},
    {"OnAddATowerButtonNonInteractable", "DisableAddATowerButtonInteraction"},
    {"OnCheckAddATowerButton", "CheckAddATowerButton"},
    {"OnAddDTowerButtonEnabled", "EnableAddDTowerButton"},
    {"OnAddDTowerButtonDisabled", "DisableAddDTowerButton"},
    {"OnAddDTowerButtonInteractable", "EnableAddDTowerButtonInteraction"},
    {"OnAddDTowerButtonNonInteractable", "DisableAddDTowerButtonInteraction"},
    {"OnCheckAddDTowerButton", "CheckAddDTowerButton"},
    {"OnPlayWinningSound", "WinningSound"},
    {"OnPlayFailSound", "FailSound"},
    {"OnPlayButtonClickSound", "ButtonClickSound"},
    {"OnPlayConfetti", "PlayConfetti"},
    {"OnLoading2In", "Loading2In"},
    {"OnLaoding2Out", "Loading2Out"},
    {"OnEnableFastForwardButton", "EnableFastForwardButton"},
    {"OnDisableFastForwardButton", "DisableFastForwardButton"},
    {"OnEnableLevelProgress", "EnableLevelProgress"},
    {"OnDisableLevelProgress", "DisableLevelProgress"},
};

using GameplayEventsTest = GameTest;

TEST_F(GameplayEventsTest, CatalogueListsEveryNotificationInDeclarationOrder) {
    const auto catalogue = GameplayEvents::Catalogue();
    // The assert ends the test on a size mismatch, because the loop uses the catalogue's index on
    // kExpectedTable and would read past its end if the catalogue were longer.
    ASSERT_EQ(catalogue.size(), kExpectedTable.size());
    GameplayEvents& hub = MakeHub();
    const Notification<>* previous = nullptr;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(kExpectedTable[i].first);
        EXPECT_EQ(catalogue[i].notificationName, kExpectedTable[i].first);
        EXPECT_EQ(catalogue[i].raiseName, kExpectedTable[i].second);
        // Members of one access section are laid out in declaration order.
        const Notification<>* member = &(hub.*catalogue[i].notification);
        // The first row has no predecessor to compare with. From the second row on, the strict
        // comparison fails for two rows in the wrong order and also for two rows that point at the
        // same member.
        if (previous) {
            EXPECT_LT(previous, member);
        }
        previous = member;
    }
}

// A wrong pairing in the catalogue, or a raise operation that invokes a neighbour's notification,
// shows up here under the raise name of the row.
TEST_F(GameplayEventsTest, EachRaiseOperationReachesOnlyItsOwnNotification) {
    GameplayEvents& hub = MakeHub();
    HubRecorder recorder(hub);
    for (const GameplayNotificationInfo& row : GameplayEvents::Catalogue()) {
        // Cleared for each row, so that the comparison below sees the effect of one raise alone.
        recorder.raised.clear();
        (hub.*row.raise)();
        // Comparing the whole vector catches a raise that reaches nothing, one that reaches
        // another notification and one that fires twice. BattleCompleted, for example, must leave
        // exactly one entry, OnBattleComplete.
        EXPECT_EQ(recorder.raised, std::vector<std::string>{std::string(row.notificationName)}) << row.raiseName;
    }
}

TEST_F(GameplayEventsTest, RaisingWithoutHandlersDoesNothingAndReportsNothing) {
    GameplayEvents& hub = MakeHub();
    // The capture begins after the hub is made, so the empty check is about the raises and not
    // about the hub's creation.
    platform::CaptureLog log;
    for (const GameplayNotificationInfo& row : GameplayEvents::Catalogue()) (hub.*row.raise)();
    EXPECT_TRUE(log.Lines().empty());
}

// A component that follows the hub's rule: subscribe when enabled, unsubscribe when disabled.
class BattleListener final : public platform::Component {
public:
    // The handler is identified by the object and the member function, so the equal pair built in
    // OnDisable removes this entry. Instance() is dereferenced unchecked: enabling a listener
    // requires a registered hub.
    void OnEnable() override { GameplayEvents::Instance()->OnBattleComplete += {this, &BattleListener::Stop}; }
    void OnDisable() override {
        // The hub can be destroyed before its listeners. Instance() is then empty and there is no
        // list left to leave.
        if (auto hub = GameplayEvents::Instance()) hub->OnBattleComplete -= {this, &BattleListener::Stop};
    }
    void Stop() { ++stops; }
    int stops = 0;
};

TEST_F(GameplayEventsTest, FirstHubRegistersItselfAndIsKeptAcrossLoads) {
    EXPECT_FALSE(GameplayEvents::Instance());
    GameplayEvents& hub = MakeHub();
    EXPECT_EQ(GameplayEvents::Instance().Get(), &hub);
    // MakeHub does nothing to keep the object, so the move to the persistent scene is the hub's
    // own work when it registers.
    EXPECT_EQ(hub.GetGameObject().GetScene(), &engine.Scenes().PersistentScene());
}

TEST_F(GameplayEventsTest, DisabledAndEnabledAgainRunsOncePerRaise) {
    MakeHub();
    // The listener is enabled as soon as it is added and so subscribes here for the first time. If
    // switching it off left that entry behind, switching it on would add a second one and a single
    // raise would count 2.
    auto& listener = GameObject::Create("Tower").AddComponent<BattleListener>();
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    GameplayEvents::Instance()->BattleCompleted();
    EXPECT_EQ(listener.stops, 1);

    listener.SetEnabled(false);
    GameplayEvents::Instance()->BattleCompleted();
    EXPECT_EQ(listener.stops, 1);
}

TEST_F(GameplayEventsTest, HubAndItsSubscribersSurviveSceneLoadsWhileLaterHubsDestroyThemselves) {
    // The first scene carries the hub and a listener that is kept across loads; every later scene
    // brings a hub of its own (as each gameplay scene does) and a scene-bound listener.
    engine.Scenes().Register("Start", [](platform::Scene&) {
        // The hub is created before the listener, whose OnEnable needs an instance to subscribe
        // to.
        GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();
        auto& kept = GameObject::Create("Kept");
        kept.AddComponent<BattleListener>();
        platform::DontDestroyOnLoad(kept);
    });
    engine.Scenes().Register("Tarnhold", [](platform::Scene&) {
        // This copy comes up while the first hub is registered and must not replace it, since the
        // tower on the next line subscribes to whatever Instance() returns.
        GameObject::Create("GameplayEvents (scene copy)").AddComponent<GameplayEvents>();
        GameObject::Create("Tower").AddComponent<BattleListener>();
    });

    engine.Scenes().LoadScene("Start");
    engine.Step(1.0f / 60.0f);
    // Held across the loads, so that each pass can check that Instance() still names this same
    // hub.
    platform::Ref<GameplayEvents> first = GameplayEvents::Instance();
    ASSERT_TRUE(first);
    BattleListener* kept = engine.FindObjectByName("Kept")->GetComponent<BattleListener>();

    // The second pass replaces a scene that already had a tower. That old tower must have
    // unsubscribed on its way out, or the count would be 3 instead of 2.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        engine.Scenes().LoadScene("Tarnhold");
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(GameplayEvents::Instance(), first);
        EXPECT_EQ(engine.FindObjectsOfType<GameplayEvents>().size(), 1u);
        EXPECT_EQ(first->OnBattleComplete.Count(), 2u) << "the kept listener and this scene's tower";

        // The kept listener's counter runs on through both passes, from 0 to 1 and then to 2, so
        // it is compared with its earlier value. The tower is new after each load and therefore
        // always stands at 1.
        const int keptBefore = kept->stops;
        first->BattleCompleted();
        EXPECT_EQ(kept->stops, keptBefore + 1);
        EXPECT_EQ(engine.FindObjectByName("Tower")->GetComponent<BattleListener>()->stops, 1);
    }
}

TEST_F(GameplayEventsTest, DestroyedHubLeavesNoInstance) {
    GameplayEvents& hub = MakeHub();
    platform::Destroy(hub.GetGameObject());
    // Checked before any step, so the instance has to be gone right after Destroy and not only
    // once a frame has passed. The check after the step makes sure that it does not come back.
    EXPECT_FALSE(GameplayEvents::Instance());
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(GameplayEvents::Instance());
    // A hub made after that registers normally.
    GameplayEvents& next = MakeHub();
    EXPECT_EQ(GameplayEvents::Instance().Get(), &next);
}

}  // namespace
}  // namespace tarnhold::testing
