/*
 * Checks how panels and buttons of the interface work together over the event bus. A press on an
 * enabled button is sent as a record that carries the button, and listening result panels turn it
 * into an operation according to the button's type. The tests follow that path with recording
 * panels and a watcher, and then look at hiding: its callbacks, the one-time action before it, and
 * the scale-out that can delay it. Most tests step one frame after building the scene, before they
 * press anything.
 */
#include "KitTestSupport.h"

#include "framework/events/QvEventManager.h"
#include "kit/effects/QvDoScale.h"
#include "kit/ui/QvHomeButton.h"
#include "kit/ui/QvLevelCompletePanel.h"
#include "kit/ui/QvLevelFailedPanel.h"
#include "kit/ui/QvNextButton.h"
#include "kit/ui/QvPlayButton.h"
#include "kit/ui/QvRestartButton.h"
#include "kit/ui/QvUIPanel.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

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

// A panel that hands something back right before it hides, as a dialog does.
class HandBackPanel : public QvUIPanel {
public:
    // Gives the test access to the panel's pending action. A new action replaces one that has not
    // run yet.
    void ArmHandBack(std::function<void()> action) { ActionJustBeforeDisabling = std::move(action); }
};

// Replaces the three operations with notes of their names and does not call the base versions. The
// panel therefore stays open after a press and can take the next one.
class RecordingCompletePanel : public QvLevelCompletePanelBase {
public:
    std::vector<std::string> calls;
    void NextButtonPressed() override { calls.push_back("Next"); }
    void RestartButtonPressed() override { calls.push_back("Restart"); }
    void HomeButtonPressed() override { calls.push_back("Home"); }
};

// Has no operation for Next, which is why the Next row of the table expects nothing from this
// panel.
class RecordingFailedPanel : public QvLevelFailedPanelBase {
public:
    std::vector<std::string> calls;
    void RestartButtonPressed() override { calls.push_back("Restart"); }
    void HomeButtonPressed() override { calls.push_back("Home"); }
};

// Both classes add nothing. They exist to show that a button is recognised by its type including
// derived ones, at one and at two levels below the restart button.
class QuickRestartButton : public QvRestartButton {};
class RetryFromMenuButton : public QuickRestartButton {};

// Anything else on the bus that watches presses.
class PressWatcher : public platform::Component, public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    // Holds plain pointers, since the tests compare which button was pressed and not what it looks
    // like.
    std::vector<QvUIButton*> seen;
    void OnEnable() override { Events::QvEventStartListening<Events::QvUIButtonEvent>(this); }
    void OnDisable() override { Events::QvEventStopListening<Events::QvUIButtonEvent>(this); }
    void OnQvEvent(Events::QvUIButtonEvent e) override { seen.push_back(e.ButtonType.Get()); }
};

class UiPanelsTest : public ::testing::Test {
protected:
    platform::Engine engine;
};

TEST_F(UiPanelsTest, PanelCallbacksFollowShowingAndHiding) {
    auto& panel = MakeOn<QvUIPanel>("Shop");
    int shown = 0, hidden = 0;
    panel.onPanelEnable.Add([&] { ++shown; });
    panel.onPanelDisable.Add([&] { ++hidden; });
    // The panel starts out open, so this hide is a real change and brings the first count of
    // hidden.
    panel.DisablePanel();
    engine.Step(kFrame);
    EXPECT_FALSE(panel.GetGameObject().IsActiveSelf());
    EXPECT_EQ(hidden, 1);

    panel.Activate(true);
    EXPECT_TRUE(panel.GetGameObject().IsActiveSelf());
    EXPECT_EQ(shown, 1);
    // Activate and the Enable and Disable methods lead to the same callbacks: after this call
    // there have been one showing and two hidings.
    panel.Activate(false);
    EXPECT_FALSE(panel.GetGameObject().IsActiveSelf());
    EXPECT_EQ(hidden, 2);
    panel.EnablePanel();
    panel.EnablePanel();  // already open: nothing more to announce
    EXPECT_EQ(shown, 2);

    // An open panel that goes away announces its hiding too. Gone here, before the counters the
    // callbacks write to: left to the engine's teardown, it would write to this finished frame.
    platform::Destroy(panel.GetGameObject());
    // The count is read only after a frame has passed, so that the destruction has been carried
    // out. It adds the third hiding and no showing.
    engine.Step(kFrame);
    EXPECT_EQ(hidden, 3);
    EXPECT_EQ(shown, 2);
}

// The stored action must run while the panel is still visible, and must be used up before it is
// called. Otherwise the hide started from within would call it again without end.
TEST_F(UiPanelsTest, ActionJustBeforeDisablingRunsOnceBeforeTheHide) {
    auto& panel = MakeOn<HandBackPanel>("Dialog");
    engine.Step(kFrame);
    std::vector<std::string> order;
    panel.onPanelDisable.Add([&] { order.push_back("hidden"); });
    panel.ArmHandBack([&] {
        order.push_back("hand back");
        EXPECT_TRUE(panel.GetGameObject().IsActiveSelf());
        panel.DisablePanel();  // a hide started from inside must not run it again
    });
    panel.DisablePanel();
    // The inner call does the hiding, and the outer one then finds the panel closed. So "hidden"
    // appears once, after "hand back".
    EXPECT_EQ(order, (std::vector<std::string>{"hand back", "hidden"}));

    panel.EnablePanel();
    panel.DisablePanel();  // consumed: the next hide runs nothing
    EXPECT_EQ(order, (std::vector<std::string>{"hand back", "hidden", "hidden"}));

    // Hiding through Activate(false) must run the action as well, not just DisablePanel.
    int again = 0;
    panel.EnablePanel();
    panel.ArmHandBack([&] { ++again; });
    panel.Activate(false);
    EXPECT_EQ(again, 1);
}

// One row of the press table: how to make the button and which operation each panel should report.
struct PressCase {
    const char* name;
    // GoogleTest finds this function by argument lookup and prints the row's name in its messages
    // instead of raw bytes.
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
    // A function and not a finished button: the table is set up before a fixture has created the
    // engine, and the button has to be made inside the running test.
    QvUIButton& (*make)();
    const char* complete;  // operation of the complete panel, "" for none
    const char* failed;    // operation of the failed panel
};

QvUIButton& MakeNext() { return MakeButton<QvNextButton>("Next"); }
QvUIButton& MakeRestart() { return MakeButton<QvRestartButton>("Restart"); }
QvUIButton& MakeQuickRestart() { return MakeButton<QuickRestartButton>("QuickRestart"); }
QvUIButton& MakeRetryFromMenu() { return MakeButton<RetryFromMenuButton>("RetryFromMenu"); }
QvUIButton& MakeHome() { return MakeButton<QvHomeButton>("Home"); }
QvUIButton& MakePlay() { return MakeButton<QvPlayButton>("Play"); }
QvUIButton& MakePlain() { return MakeButton<QvUIButton>("Plain"); }

class ResultPanelPressTest : public UiPanelsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ResultPanelPressTest, PressesBecomeTheMatchingOperation) {
    auto& complete = MakeOn<RecordingCompletePanel>("Complete");
    auto& failed = MakeOn<RecordingFailedPanel>("Failed");
    auto& watcher = MakeOn<PressWatcher>("Watcher");
    QvUIButton& button = GetParam().make();
    engine.Step(kFrame);

    // Stops the test here if the click did not go through, since the empty lists would otherwise
    // look right for the rows that expect nothing.
    ASSERT_TRUE(Press(button));
    // Turns the table's text into the expected list: "" gives an empty list and "Restart" a list
    // with that one entry.
    auto expected = [](const char* op) { return *op ? std::vector<std::string>{op} : std::vector<std::string>{}; };
    EXPECT_EQ(complete.calls, expected(GetParam().complete));
    EXPECT_EQ(failed.calls, expected(GetParam().failed));
    // Every enabled listener got the same record: the pressed button itself.
    EXPECT_EQ(watcher.seen, std::vector<QvUIButton*>{&button});
}

// Play and the plain button are the counterexamples: their presses reach the watcher, but neither
// panel has an operation for them.
INSTANTIATE_TEST_SUITE_P(Buttons, ResultPanelPressTest,
                         ::testing::Values(PressCase{"Next", &MakeNext, "Next", ""},
                                           PressCase{"Restart", &MakeRestart, "Restart", "Restart"},
                                           PressCase{"DerivedRestart", &MakeQuickRestart, "Restart", "Restart"},
                                           PressCase{"TwiceDerivedRestart", &MakeRetryFromMenu, "Restart", "Restart"},
                                           PressCase{"Home", &MakeHome, "Home", "Home"},
                                           PressCase{"Play", &MakePlay, "", ""},
                                           PressCase{"PlainButton", &MakePlain, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPanelsTest, HiddenResultPanelIgnoresPressesAndAnEmptyRecordIsIgnored) {
    auto& complete = MakeOn<RecordingCompletePanel>("Complete");
    auto& next = MakeButton<QvNextButton>("Next");
    engine.Step(kFrame);
    // Hiding also takes the panel off the bus, so the press below is not delivered to it at all.
    complete.DisablePanel();
    EXPECT_FALSE(Events::QvEventManager::SubscriptionExists<Events::QvUIButtonEvent>(&complete));
    Press(next);
    EXPECT_TRUE(complete.calls.empty());

    complete.EnablePanel();
    // The panel is listening again here, so it does receive this record without a button and has
    // to skip it.
    Events::QvUIButtonEvent::Triggered(nullptr);
    EXPECT_TRUE(complete.calls.empty());
    Press(next);
    Press(next);
    // Two presses give two entries: the panel does not swallow repeats, and the earlier hiding and
    // showing did not subscribe it twice.
    EXPECT_EQ(complete.calls, (std::vector<std::string>{"Next", "Next"}));
}

TEST_F(UiPanelsTest, ButtonsReportOnlyWhileEnabledAndInteractable) {
    auto& watcher = MakeOn<PressWatcher>("Watcher");
    auto& next = MakeButton<QvNextButton>("Next");
    engine.Step(kFrame);

    next.ActivateButton(false);
    // Press returns false when the interface button does not accept the click, so here nothing is
    // sent in the first place.
    EXPECT_FALSE(Press(next));
    next.ActivateButton(true);
    EXPECT_TRUE(Press(next));
    next.SetEnabled(false);  // the component off: the interface button still clicks, nobody hears
    Press(next);
    next.SetEnabled(true);
    next.DisableButton();
    EXPECT_FALSE(next.GetGameObject().IsActiveSelf());
    // Has to undo the hiding done by DisableButton as well, because the next press is expected to
    // be heard.
    next.EnableButton(true);
    Press(next);
    // Of the four presses only the second and the last count. The first was not accepted, and the
    // third came while the component was off.
    EXPECT_EQ(watcher.seen, (std::vector<QvUIButton*>{&next, &next}));
    // Switching off and on twice must not pile up click listeners, or one press would be reported
    // several times.
    EXPECT_EQ(next.GetGameObject().GetComponent<platform::Button>()->ListenerCount(), 1u);
}

TEST_F(UiPanelsTest, ButtonWithoutAnInterfaceButtonIsOneLogLine) {
    platform::CaptureLog log;
    auto& lonely = MakeOn<QvHomeButton>("LonelyHome");
    engine.Step(kFrame);
    // Enabling a second time gives the button another chance to complain about the same missing
    // part.
    lonely.GetGameObject().SetActive(false);
    lonely.GetGameObject().SetActive(true);
    lonely.ActivateButton(false);  // nothing to switch: nothing happens
    std::size_t lines = 0;
    // Counts only lines that name both this object and the missing field, so unrelated log lines
    // cannot disturb the result.
    for (const auto& line : log.Lines())
        if (line.text.find("LonelyHome") != std::string::npos && line.text.find("'button'") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u);
}

// The two result panels hide the same way; the table runs both.
struct HideCase {
    const char* name;
    friend void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }
    bool failedPanel;
    bool withScale;
};

class ResultPanelHideTest : public UiPanelsTest, public ::testing::WithParamInterface<HideCase> {
protected:
    // Builds the panel chosen by the row. The scaling child is optional, and its presence decides
    // whether the panel hides at once or after the scale-out.
    platform::GameObject& BuildPanel() {
        platform::GameObject& go = platform::GameObject::Create("ResultPanel");
        if (GetParam().failedPanel) go.AddComponent<QvLevelFailedPanel>();
        else go.AddComponent<QvLevelCompletePanel>();
        if (GetParam().withScale) {
            auto& content = MakeOn<Effects::QvDoScale>("Content", &go.GetTransform());
            // Without this the child could scale in by itself at the start and blur the scale
            // values checked later.
            content.runOnStart = false;
            content.scaleOutDuration = 0.5f;
        }
        return go;
    }
};

TEST_P(ResultPanelHideTest, HidesInTheFrameOfThePressOrAfterTheScaleOut) {
    platform::GameObject& panel = BuildPanel();
    auto& home = MakeButton<QvHomeButton>("Home");
    engine.Step(kFrame);

    Press(home);
    // With no scaling child there is nothing to wait for: the panel is hidden before Press
    // returns, with no further frame.
    if (!GetParam().withScale) {
        EXPECT_FALSE(panel.IsActiveSelf());
        return;
    }
    auto* content = panel.GetComponentInChildren<Effects::QvDoScale>();
    // 0.4 of the 0.5 seconds have passed: the content is already shrinking, but the panel must
    // still be visible.
    engine.StepSeconds(0.4f, 0.1f);
    EXPECT_TRUE(panel.IsActiveSelf());
    EXPECT_LT(content->GetTransform().GetLocalScale().x, 1.0f);
    // Brings the total to 0.6 seconds, just past the duration. Now the scale has reached zero and
    // the panel is gone.
    engine.StepSeconds(0.2f, 0.1f);
    EXPECT_FALSE(panel.IsActiveSelf());
    EXPECT_EQ(content->GetTransform().GetLocalScale(), glm::vec3(0.0f));
}

// Crosses both panel types with both ways of hiding, four rows in all.
INSTANTIATE_TEST_SUITE_P(Panels, ResultPanelHideTest,
                         ::testing::Values(HideCase{"CompleteAtOnce", false, false},
                                           HideCase{"CompleteScaled", false, true},
                                           HideCase{"FailedAtOnce", true, false},
                                           HideCase{"FailedScaled", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPanelsTest, PanelShownAgainDuringItsScaleOutStaysOpen) {
    auto& panel = MakeOn<QvLevelCompletePanel>("Complete");
    auto& content = MakeOn<Effects::QvDoScale>("Content", &panel.GetTransform());
    content.runOnStart = false;
    auto& next = MakeButton<QvNextButton>("Next");
    engine.Step(kFrame);

    // The press starts the scale-out, and with it a hide that is due when the scaling finishes.
    Press(next);
    engine.StepSeconds(0.2f, 0.1f);
    content.ScaleIn(nullptr);  // the flow shows the panel again before it is gone
    // Runs well past the interrupted scale-out. If the pending hide had survived the new scaling,
    // the panel would be closed by now.
    engine.StepSeconds(1.0f, 0.1f);
    EXPECT_TRUE(panel.GetGameObject().IsActiveSelf());
    EXPECT_EQ(content.GetTransform().GetLocalScale(), glm::vec3(1.0f));
}

}  // namespace
