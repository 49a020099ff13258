/*
 * Covers the tab group, the managers that show and hide whole panels, and small label and event
 * components. For tabs, a press opens the button's panel, closes the others and moves the
 * highlight, while a default tab is pressed by the manager after a delay. The manager tests check
 * that a call does its work when the references are set and is skipped when one is missing.
 * Table-driven cases cover the leaderboard conditions and the formatting of amounts. Scenes that
 * need wiring before their components start are built inside a SceneBuild.
 */
#include "KitTestSupport.h"

#include "framework/core/QvConstants.h"
#include "framework/events/QvCharacterSelectionUIEvent.h"
#include "framework/events/QvEventManager.h"
#include "kit/selection/QvSelectableObject.h"
#include "kit/ui/IQvLeaderboardHost.h"
#include "kit/ui/QvCostText.h"
#include "kit/ui/QvEnableCharacterSelectionWindowOnEnable.h"
#include "kit/ui/QvEnableDisableEventDispatcher.h"
#include "kit/ui/QvGameplayUIManager.h"
#include "kit/ui/QvLevelCompletePanel.h"
#include "kit/ui/QvLevelFailedPanel.h"
#include "kit/ui/QvLevelInfo.h"
#include "kit/ui/QvOpenTabButton.h"
#include "kit/ui/QvTabManager.h"
#include "kit/ui/QvUIManager.h"

#include "platform/core/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Quorvel;
using namespace Quorvel::UI;
using kit_testing::MakeButton;
using kit_testing::MakeOn;
using kit_testing::Press;

using kit_testing::kFrame;

class UiTabsTest : public ::testing::Test {
protected:
    // Plain pointers into the scene, handed back so that a test can check the three parts of a
    // tab. The struct owns none of them.
    struct Tab {
        QvOpenTabButton* button;
        QvTabPanel* panel;
        platform::GameObject* highlight;  // shown while the tab button is selected
    };

    // Wires up one complete tab: the button knows its panel and its selectable object, which in
    // turn knows the highlight. Panel and button are children of the manager, where the Assign
    // methods look for them. Must be called before EndScene.
    Tab AddTab(const std::string& name) {
        auto& panel = MakeOn<QvTabPanel>(name + "Panel", &manager->GetTransform());
        auto& button = MakeButton<QvOpenTabButton>(name + "Button", &manager->GetTransform());
        button.SetTabPanelToActivate(&panel);
        platform::GameObject& highlight = platform::GameObject::Create(name + "Glow", button.GetTransform());
        // Starts switched off, so that a visible highlight can only come from a selection.
        highlight.SetActive(false);
        auto& objects = button.GetGameObject().AddComponent<Selection::QvSelectionObjects>();
        objects.selectionObjects.emplace_back(highlight);
        auto& selectable = button.GetGameObject().AddComponent<Selection::QvSelectableObject>();
        selectable.selectionObjects = &objects;
        button.selectableObject = &selectable;
        return {&button, &panel, &highlight};
    }

    platform::Engine engine;
    // An optional, so that a test can close the scene in the middle of its body. Member order
    // matters: the engine comes first, then the open scene, and the manager is created within it.
    std::optional<kit_testing::SceneBuild> build{std::in_place};  // the scene is open until EndScene
    QvTabManager* manager = &MakeOn<QvTabManager>("Tabs");

    void EndScene() { build.reset(); }
    // Closes the scene for tests that stopped early, while the engine and the manager are still
    // there. After a normal EndScene it does nothing, because resetting an empty optional has no
    // effect.
    void TearDown() override { EndScene(); }
};

TEST_F(UiTabsTest, DefaultTabOpensAfterItsDelayAndIsHighlighted) {
    Tab quests = AddTab("Quests");
    Tab shop = AddTab("Shop");
    // Collects the panels below the manager. The size checks that follow make sure both tabs were
    // found before the test relies on them.
    manager->AssignTabPanels();
    manager->AssignTabButtons();
    ASSERT_EQ(manager->tabPanels.size(), 2u);
    ASSERT_EQ(manager->tabButtons.size(), 2u);
    manager->defaultActiveButton = shop.button;
    manager->defaultActiveButtonTriggerDelay = 0.5f;
    EndScene();

    // 0.4 seconds is short of the 0.5 second delay, so both panels are still as built and no
    // highlight is on.
    engine.StepSeconds(0.4f, 0.1f);
    EXPECT_TRUE(quests.panel->GetGameObject().IsActiveSelf());  // nothing decided yet
    EXPECT_FALSE(shop.highlight->IsActiveSelf());
    // At 0.6 seconds the delay is over. The default tab opens, which also has to close the other
    // panel.
    engine.StepSeconds(0.2f, 0.1f);
    EXPECT_TRUE(shop.panel->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(quests.panel->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(shop.highlight->IsActiveSelf());
    EXPECT_FALSE(quests.highlight->IsActiveSelf());

    // An ordinary press must move both the open panel and the highlight, just as the delayed one
    // did.
    Press(*quests.button);
    EXPECT_TRUE(quests.panel->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(shop.panel->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(quests.highlight->IsActiveSelf());
    EXPECT_FALSE(shop.highlight->IsActiveSelf());
}

// The delay keeps its default here. Switching the manager off must cancel the waiting press, and
// switching it on must start a new wait without leaving the old one behind.
TEST_F(UiTabsTest, TabGroupHiddenBeforeItsDelayPressesNothingAndShowingItAgainPressesOnce) {
    Tab quests = AddTab("Quests");
    Tab shop = AddTab("Shop");
    manager->AssignTabPanels();
    manager->defaultActiveButton = shop.button;
    int presses = 0;
    class Counter : public platform::Component, public Events::IQvEventListener<Events::QvUIButtonEvent> {
    public:
        // Points to the test's own counter and is set right after creation, before a press can
        // arrive.
        int* count = nullptr;
        void OnEnable() override { Events::QvEventStartListening<Events::QvUIButtonEvent>(this); }
        void OnDisable() override { Events::QvEventStopListening<Events::QvUIButtonEvent>(this); }
        void OnQvEvent(Events::QvUIButtonEvent) override { ++*count; }
    };
    MakeOn<Counter>("Counter").count = &presses;
    EndScene();

    engine.StepSeconds(0.5f, 0.1f);
    manager->SetEnabled(false);
    // Long enough for a press that was still pending to show up in the count.
    engine.StepSeconds(1.0f, 0.1f);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(quests.panel->GetGameObject().IsActiveSelf());

    manager->SetEnabled(true);
    // Leaves time for the full default delay. Exactly one press shows that the cancelled wait did
    // not come back alongside the new one.
    engine.StepSeconds(2.5f, 0.1f);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(shop.panel->GetGameObject().IsActiveSelf());
}

TEST_F(UiTabsTest, TabButtonWithoutPanelOpensNothingAndSwitchEventsActOnlyOnTheNamedButton) {
    Tab quests = AddTab("Quests");
    Tab shop = AddTab("Shop");
    manager->AssignTabPanels();
    // Takes the panel away after the manager has collected it, so only the button's own link is
    // missing.
    shop.button->SetTabPanelToActivate(nullptr);
    EndScene();
    engine.Step(kFrame);

    Press(*shop.button);
    // Without a panel to open, the press must not close the others either, so both stay as they
    // were. Only the highlight follows the press.
    EXPECT_TRUE(quests.panel->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(shop.panel->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(shop.highlight->IsActiveSelf());  // still the pressed tab

    Events::QvOpenTabButtonEvent::Disable(shop.button);
    EXPECT_FALSE(shop.button->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(quests.button->GetGameObject().IsActiveSelf());
    // A hidden tab button is off the bus: nothing can switch it back on but a direct call.
    EXPECT_FALSE(Events::QvEventManager::SubscriptionExists<Events::QvOpenTabButtonEvent>(shop.button));
    // Puts the shop button back on the bus, so that it receives the next event too and has to
    // ignore it because it names another button.
    shop.button->EnableButton();
    Events::QvOpenTabButtonEvent::Disable(quests.button);
    EXPECT_FALSE(quests.button->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(shop.button->GetGameObject().IsActiveSelf());
}

// Stands in for the game's manager and answers the question about a leaderboard with a value the
// test can set.
class LeaderboardHost : public platform::Component, public IQvLeaderboardHost {
public:
    bool has = true;
    bool HasLeaderboard() const override { return has; }
};

// One row of conditions and the expected outcome. The field hostHasBoard matters only when host is
// true, since no host is created otherwise.
struct LeaderboardCase {
    const char* name;
    friend void PrintTo(const LeaderboardCase& c, std::ostream* os) { *os << c.name; }
    bool boardSet;
    bool host;
    bool hostHasBoard;
    platform::InternetReachability reachability;
    bool opens;
};

class LeaderboardTest : public ::testing::TestWithParam<LeaderboardCase> {
protected:
    // The override is static and outlives the engine, so it is taken back here. Otherwise the next
    // test would inherit this row's reachability.
    void TearDown() override { platform::DeviceInfo::SetReachabilityOverride(std::nullopt); }
    platform::Engine engine;
};

TEST_P(LeaderboardTest, OpensOnlyWithABoardAHostThatHasOneAndSomeReachability) {
    const LeaderboardCase& c = GetParam();
    platform::DeviceInfo::SetReachabilityOverride(c.reachability);
    auto& ui = MakeOn<QvUIManager>("UIManager");
    auto& board = MakeOn<QvUIPanel>("Leaderboard");
    // Starts hidden, so that an open board can only be the result of the call below.
    board.GetGameObject().SetActive(false);
    // In the NoPanel row the panel exists in the scene but is not assigned, and it must then stay
    // closed.
    if (c.boardSet) ui.leaderBoard = &board;
    if (c.host) MakeOn<LeaderboardHost>("GameManager").has = c.hostHasBoard;
    engine.Step(kFrame);

    ui.EnableLeaderboard(true);
    EXPECT_EQ(board.GetGameObject().IsActiveSelf(), c.opens);
    // Closing is checked only where the board did open. In the other rows it is hidden already and
    // the check would prove nothing.
    if (c.opens) {
        ui.EnableLeaderboard(false);
        EXPECT_FALSE(board.GetGameObject().IsActiveSelf());
    }
}

// Two rows open the board, by local network and by carrier data. The other four each take away one
// requirement: reachability, a board in the game, the host itself or the assigned panel.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderboardTest,
    ::testing::Values(
        LeaderboardCase{"NotReachable", true, true, true, platform::InternetReachability::NotReachable, false},
        LeaderboardCase{"Reachable", true, true, true, platform::InternetReachability::ViaLocalArea, true},
        LeaderboardCase{"Carrier", true, true, true, platform::InternetReachability::ViaCarrierData, true},
        LeaderboardCase{"GameWithoutBoard", true, true, false, platform::InternetReachability::ViaLocalArea, false},
        LeaderboardCase{"NoGameManager", true, false, false, platform::InternetReachability::ViaLocalArea, false},
        LeaderboardCase{"NoPanel", false, true, true, platform::InternetReachability::ViaLocalArea, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes down the direction and the immediate flag as one text, for example "in now" for
// FadeIn(true) and "out" for FadeOut(false).
class FadeRecorder : public platform::Component, public IQvFadePanel {
public:
    std::vector<std::string> calls;
    void FadeIn(bool immediately) override { calls.push_back(immediately ? "in now" : "in"); }
    void FadeOut(bool immediately) override { calls.push_back(immediately ? "out now" : "out"); }
};

class UiManagersTest : public ::testing::Test {
protected:
    platform::Engine engine;
};

TEST_F(UiManagersTest, UiManagerDrivesMenuAndFadeAndSkipsWhatIsMissing) {
    auto& ui = MakeOn<QvUIManager>("UIManager");
    ui.FadeIn(true);  // nothing set: nothing happens
    // With no menu assigned this has to return quietly, just like the fade call above.
    ui.EnableMainMenu(false);
    auto& menu = MakeOn<QvMainMenu>("MainMenu");
    auto& fade = MakeOn<FadeRecorder>("Fade");
    ui.mainMenu = &menu;
    ui.fadePanel = &fade;
    engine.Step(kFrame);
    EXPECT_EQ(QvUIManager::Instance(), &ui);

    ui.EnableMainMenu(false);
    EXPECT_FALSE(menu.GetGameObject().IsActiveSelf());
    ui.EnableMainMenu(true);
    EXPECT_TRUE(menu.GetGameObject().IsActiveSelf());
    ui.FadeIn(true);
    ui.FadeOut(false);
    // Two entries only: the FadeIn made before the panel was assigned is not stored and replayed
    // later.
    EXPECT_EQ(fade.calls, (std::vector<std::string>{"in now", "out"}));
}

TEST_F(UiManagersTest, GameplayUiManagerShowsAndHidesTheResultPanels) {
    auto& ui = MakeOn<QvGameplayUIManager>("GameplayUI");
    ui.EnableLevelDraw(true);  // no draw panel in this scene: skipped
    auto& complete = MakeOn<QvLevelCompletePanel>("Complete");
    auto& failed = MakeOn<QvLevelFailedPanel>("Failed");
    // Both panels begin hidden, so each showing below is a visible change.
    complete.GetGameObject().SetActive(false);
    failed.GetGameObject().SetActive(false);
    ui.levelCompletePanel = &complete;
    ui.levelFailedPanel = &failed;
    engine.Step(kFrame);

    ui.EnableLevelComplete(true);
    EXPECT_TRUE(complete.GetGameObject().IsActiveSelf());
    ui.EnableLevelComplete(false);
    EXPECT_FALSE(complete.GetGameObject().IsActiveSelf());
    ui.EnableLevelFailed(true);
    EXPECT_TRUE(failed.GetGameObject().IsActiveSelf());
    // The complete panel was closed by the call above and must not be reopened when the failed one
    // is shown.
    EXPECT_FALSE(complete.GetGameObject().IsActiveSelf());
}

// One amount and its expected text without prefix and suffix. The value is a double so that one
// field serves both overloads, and isFloat picks which of them is called.
struct CostCase {
    const char* name;
    friend void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }
    bool isFloat;
    double value;
    bool shorthand;
    const char* shown;
};

class CostTextTest : public ::testing::TestWithParam<CostCase> {
protected:
    platform::Engine engine;
};

TEST_P(CostTextTest, ShowsPrefixAmountAndSuffix) {
    const CostCase& c = GetParam();
    auto& label = MakeOn<platform::Text>("Price");
    // Sits on the same object as the label and is never told about it, so it has to find the text
    // component there by itself.
    auto& cost = label.GetGameObject().AddComponent<QvCostText>();
    cost.prefix = "$";
    cost.suffix = " each";
    if (c.isFloat) cost.SetText(static_cast<float>(c.value), c.shorthand);
    else cost.SetText(static_cast<int>(c.value), c.shorthand);
    // For the ShortInteger row the whole text is "$1.23M each". It is checked straight after
    // SetText, with no frame in between.
    EXPECT_EQ(label.GetText(), std::string("$") + c.shown + " each");
}

// Shorthand divides by the unit and keeps at most two decimals here: 1234567 becomes "1.23M", and
// 1500 becomes "1.5K" with no trailing zero. Without shorthand, whole floats show no decimal
// point.
INSTANTIATE_TEST_SUITE_P(Amounts, CostTextTest,
                         ::testing::Values(CostCase{"ExactInteger", false, 1234567, false, "1234567"},
                                           CostCase{"ShortInteger", false, 1234567, true, "1.23M"},
                                           CostCase{"Negative", false, -5000, false, "-5000"},
                                           CostCase{"ExactFloat", true, 2.5, false, "2.5"},
                                           CostCase{"WholeFloat", true, 1500, false, "1500"},
                                           CostCase{"ShortFloat", true, 1500, true, "1.5K"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiManagersTest, LevelInfoShowsTheStoredLevelNumber) {
    // The level number is read from this store, so it has to exist before the first label is
    // filled in.
    engine.AddService<platform::SettingsStore>();
    auto& first = MakeOn<platform::Text>("FreshLabel");
    first.GetGameObject().AddComponent<QvLevelInfo>().levelTxt = &first;
    engine.Step(kFrame);
    // Nothing has been stored yet: the number falls back to 1 and the default prefix is "Level-".
    EXPECT_EQ(first.GetText(), "Level-1");

    platform::StoredSettings::SetInt(Core::QvConstants::QvData::QvPrefs::LevelNumber, 12);
    auto& label = MakeOn<platform::Text>("LevelLabel");
    auto& info = label.GetGameObject().AddComponent<QvLevelInfo>();
    info.levelTxt = &label;
    // Set after the component was added but before the frame is stepped. The text is written
    // during that step, so it picks up this prefix and the stored 12.
    info.prefix = "Stage ";
    engine.Step(kFrame);
    EXPECT_EQ(label.GetText(), "Stage 12");
}

TEST_F(UiManagersTest, EnableDisableDispatcherAndCharacterSelectionOpener) {
    std::vector<std::string> order;
    // Carries the object out of the block below, whose end closes the scene.
    QvEnableDisableEventDispatcher* built = nullptr;
    {
        // Holds the scene open while the callbacks are added. Without it the dispatcher could be
        // enabled first and the "enable" entry would be missing.
        kit_testing::SceneBuild build;
        built = &MakeOn<QvEnableDisableEventDispatcher>("Dispatcher");
        built->onEnable.Add([&] { order.push_back("enable"); });
        built->onDisable.Add([&] { order.push_back("disable"); });
    }
    QvEnableDisableEventDispatcher& dispatcher = *built;
    engine.Step(kFrame);
    dispatcher.GetGameObject().SetActive(false);
    EXPECT_EQ(order, (std::vector<std::string>{"enable", "disable"}));

    class SelectionWatcher : public platform::Component, public Events::IQvEventListener<Events::QvCharacterSelectionUIEvent> {
    public:
        std::vector<Events::QvCharacterSelectionUIEvents> seen;
        void OnEnable() override { Events::QvEventStartListening<Events::QvCharacterSelectionUIEvent>(this); }
        void OnDisable() override { Events::QvEventStopListening<Events::QvCharacterSelectionUIEvent>(this); }
        void OnQvEvent(Events::QvCharacterSelectionUIEvent e) override { seen.push_back(e.Event); }
    };
    // Created before the opener, so that it is already listening when the opener is enabled for
    // the first time.
    auto& watcher = MakeOn<SelectionWatcher>("Watcher");
    auto& opener = MakeOn<QvEnableCharacterSelectionWindowOnEnable>("Opener");
    engine.Step(kFrame);
    opener.GetGameObject().SetActive(false);
    opener.GetGameObject().SetActive(true);
    // One entry from the first enabling and one from the second. Switching the opener off in
    // between sends nothing.
    EXPECT_EQ(watcher.seen, (std::vector<Events::QvCharacterSelectionUIEvents>{
                                Events::QvCharacterSelectionUIEvents::Enable, Events::QvCharacterSelectionUIEvents::Enable}));
}

}  // namespace
