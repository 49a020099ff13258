// The framework's level manager in a real level scene: its states, the home screen rules, the one
// outcome of a level, and the presses it answers.
#include "FlowFixture.h"

#include "framework/events/QvCharacterSelectionUIEvent.h"
#include "framework/events/QvVersusScreenManagerEvent.h"
#include "kit/flow/IQvLeaderboardUploader.h"
#include "kit/flow/QvFadePanel.h"
#include "kit/flow/QvFlowButtons.h"
#include "kit/flow/QvFlowSwitches.h"
#include "kit/flow/QvGameManager.h"
#include "kit/flow/QvOnLevelComplete.h"
#include "kit/flow/QvPoints.h"
#include "kit/ui/QvGameplayUIManager.h"
#include "kit/ui/QvLevelCompletePanel.h"
#include "kit/ui/QvLevelFailedPanel.h"
#include "kit/ui/QvMainMenu.h"
#include "kit/ui/QvNextButton.h"
#include "kit/ui/QvPlayButton.h"
#include "kit/ui/QvUIManager.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <limits>

namespace Quorvel::FlowTests {
namespace {

using Events::QvLevelState;
using Flow::QvGameManager;
using Flow::QvLevelManager;
using kit_testing::MakeButton;
using kit_testing::MakeOn;
using kit_testing::Press;

/// A level manager whose versus screen shows.
class VersusLevelManager : public QvLevelManager {
public:
    // Puts the versus step between Load and Progress, which delays Progress by about 2.5 s.
    bool ShowVersusScreen() const override { return true; }
};

// The defaults describe a level with a repeatable home screen and no versus screen. Tests use
// designated initialisers, which must follow the order of declaration, so moving a field can break
// them.
struct SceneConfig {
    bool directGameplay = false;
    bool nonRepeatableHomeScreen = false;
    bool versus = false;
};

/// What a framework level scene holds: the level manager, both interface managers with the main
/// menu, the fade and the three result panels, and a points label.
struct LevelScene {
    // The references are filled again by every Build, so after a second Load they point into the
    // new scene and not the previous one.
    platform::Ref<QvLevelManager> levels;
    platform::Ref<UI::QvMainMenu> mainMenu;
    platform::Ref<Flow::QvFadePanel> fade;
    platform::Ref<UI::QvLevelCompletePanel> complete;
    platform::Ref<UI::QvLevelFailedPanel> failed;
    platform::Ref<UI::QvLevelFailedPanel> draw;
    platform::Ref<platform::Text> points;

    // Runs as the scene's content callback while the level loads. It wires up the fields a
    // designer would set in the scene, and leaves the fade and the result panels inactive so that
    // a visible one must have been shown by the flow.
    void Build(const SceneConfig& config) {
        // Both branches yield a QvLevelManager reference, so the lines below set the same fields
        // whichever class was created.
        auto& manager = config.versus ? MakeOn<VersusLevelManager>("LevelManager") : MakeOn<QvLevelManager>("LevelManager");
        manager.directGameplay = config.directGameplay;
        manager.nonRepeatableHomeScreen = config.nonRepeatableHomeScreen;
        levels = manager;

        auto& canvas = platform::GameObject::Create("Canvas");
        auto& ui = MakeOn<UI::QvUIManager>("UIManager");
        mainMenu = MakeOn<UI::QvMainMenu>("MainMenu", &canvas.GetTransform());
        auto& fadePanel = MakeOn<Flow::QvFadePanel>("FadePanel", &canvas.GetTransform());
        fadePanel.image = fadePanel.GetGameObject().AddComponent<platform::UiImage>();
        fadePanel.GetGameObject().SetActive(false);
        fade = fadePanel;
        ui.mainMenu = mainMenu;
        ui.fadePanel = platform::Ref<UI::IQvFadePanel>(&fadePanel);

        auto& gameplay = MakeOn<UI::QvGameplayUIManager>("GameplayUIManager");
        complete = MakeOn<UI::QvLevelCompletePanel>("LevelComplete", &canvas.GetTransform());
        failed = MakeOn<UI::QvLevelFailedPanel>("LevelFailed", &canvas.GetTransform());
        draw = MakeOn<UI::QvLevelFailedPanel>("LevelDraw", &canvas.GetTransform());
        // The panels have different types; listing them as Component pointers lets one loop hide
        // them all.
        for (platform::Component* panel : std::initializer_list<platform::Component*>{complete.Get(), failed.Get(), draw.Get()})
            panel->GetGameObject().SetActive(false);
        gameplay.levelCompletePanel = complete.Get();
        gameplay.levelFailedPanel = failed.Get();
        // The draw panel has the same type as the failed panel. The field it is assigned to is
        // what tells them apart.
        gameplay.levelDrawPanel = draw.Get();

        auto& label = platform::GameObject::Create("Points", canvas.GetTransform());
        points = label.AddComponent<platform::Text>();
        // Added after the Text on the same object, whose content the tests read to follow the
        // points.
        label.AddComponent<Flow::QvPoints>();
    }
    // A null panel counts as not shown, so a negative check also passes when there is no panel at
    // all.
    bool Shown(const platform::Component* panel) const { return panel && panel->GetGameObject().IsActiveInHierarchy(); }
};

// Joins one level scene with a recorder that listens from before the first load, so a level's
// Start state is captured too. Tests load a level, step game time past the delays and compare the
// recorded states.
class LevelManagerTest : public FlowTest {
protected:
    /// Loads "Level <number>" holding a level scene built with `config`.
    LevelScene& Load(int number, SceneConfig config) {
        // The number must be between 1 and 20, the scenes the fixture registers. The content is
        // set before the load because the scene callback looks it up at that moment, and config is
        // captured by value since the callback outlives this call. The scene is built by the time
        // the function returns.
        const std::string name = "Level " + std::to_string(number);
        levelContent[name] = [this, config] { scene.Build(config); };
        engine.Scenes().LoadScene(name);
        return scene;
    }
    // Valid after Load has run; before that the reference it follows is empty.
    QvLevelManager& Levels() { return *scene.levels; }

    LevelScene scene;
    StateRecorder recorder;
};

using States = std::vector<QvLevelState>;

TEST_F(LevelManagerTest, DirectGameplayGoesFromStartThroughLoadToProgressBehindTheFade) {
    Load(1, {.directGameplay = true});
    engine.Step(kFrame);
    EXPECT_EQ(recorder.States(), States{QvLevelState::Start});
    EXPECT_TRUE(scene.Shown(scene.fade.Get())) << "the level starts covered";
    EXPECT_FLOAT_EQ(scene.fade->image->GetColour().a, 1.0f);

    // One frame plus 1.9 s is about 1.92 s, just short of the 2 s delay; the next 0.2 s crosses
    // it. Load and Progress both fall in that short step because no home screen holds the level
    // between them.
    engine.StepSeconds(1.9f);
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Start) << "levelLoadDelay is 2 s";
    engine.StepSeconds(0.2f);
    EXPECT_EQ(recorder.States(), (States{QvLevelState::Start, QvLevelState::Load, QvLevelState::Progress}));
    EXPECT_FALSE(scene.Shown(scene.mainMenu.Get())) << "no home screen";
    EXPECT_TRUE(QvLevelManager::HomeScreenShown());
    // The config left this flag false. Direct gameplay turns it on and marks the home screen as
    // passed.
    EXPECT_TRUE(Levels().nonRepeatableHomeScreen);
    EXPECT_TRUE(scene.Shown(scene.fade.Get()));
    // About 2.7 s in, some 0.7 s after Progress began, the fade must have finished.
    engine.StepSeconds(0.6f);
    EXPECT_FALSE(scene.Shown(scene.fade.Get())) << "the fade-out hides the panel when it ends";
    EXPECT_FLOAT_EQ(scene.fade->image->GetColour().a, 0.0f);
}

TEST_F(LevelManagerTest, TheHomeScreenStaysUntilPlayAndComesBackAtEveryLoad) {
    Load(1, {});
    // One second beyond the load delay, so a level still in Load is waiting for the player and not
    // for time.
    engine.StepSeconds(3.0f);
    EXPECT_EQ(recorder.States(), (States{QvLevelState::Start, QvLevelState::Load}));
    EXPECT_TRUE(scene.Shown(scene.mainMenu.Get()));
    auto& play = MakeButton<UI::QvPlayButton>("Play");
    engine.Step(kFrame);
    ASSERT_TRUE(Press(play));
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Progress);
    EXPECT_FALSE(scene.Shown(scene.mainMenu.Get()));
    EXPECT_FALSE(QvLevelManager::HomeScreenShown()) << "a repeatable home screen is never passed for good";

    // Forgets the first level, so the comparison below covers the second load alone.
    recorder.Clear();
    Load(2, {});
    engine.StepSeconds(3.0f);
    EXPECT_EQ(recorder.States(), (States{QvLevelState::Start, QvLevelState::Load}));
}

// Four loads share the process-wide memory of the home screen: Level 1 shows it, Level 2 skips it,
// Level 3 shows it because of the switch, and Level 4 skips it again.
TEST_F(LevelManagerTest, ANonRepeatableHomeScreenIsPassedOnceUnlessForced) {
    Load(1, {.nonRepeatableHomeScreen = true});
    engine.StepSeconds(3.0f);
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Load);
    {
        kit_testing::SceneBuild build;
        MakeButton<UI::QvPlayButton>("Play");
    }
    engine.Step(kFrame);
    ASSERT_TRUE(Press(*engine.FindObjectOfType<UI::QvPlayButton>()));
    EXPECT_TRUE(QvLevelManager::HomeScreenShown());

    Load(2, {.nonRepeatableHomeScreen = true});
    engine.StepSeconds(2.1f);
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Progress) << "passed once, the home screen is skipped";

    // A toggle asks for the home screen again; it holds for one load.
    MakeOn<Flow::QvForceHomeScreenSwitch>("Switch").Switch(true);
    Load(3, {.nonRepeatableHomeScreen = true});
    engine.StepSeconds(3.0f);
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Load);
    EXPECT_FALSE(QvLevelManager::ForceHomeScreen);
    // Play was not pressed in Level 3, yet this load skips the home screen. Forcing it once uses
    // up the flag and leaves the memory of having passed it intact.
    Load(4, {.nonRepeatableHomeScreen = true});
    engine.StepSeconds(2.1f);
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Progress);
}


// Adds nothing to its base, so its type is the single difference the manager can react to.
class DerivedSelectButton : public Flow::QvSelectCharacterButton {};

TEST_F(LevelManagerTest, OnlyTheSelectCharacterButtonItselfClosesTheSelectionAndPlays) {
    BusRecorder<Events::QvCharacterSelectionUIEvent> selection;
    // Set before the load: the manager picks the request up while the level starts, opens the
    // selection once and clears the flag.
    MakeOn<Flow::QvForceSelectionScreenSwitch>("Switch").Switch(true);
    Load(1, {});
    engine.StepSeconds(3.0f);
    ASSERT_EQ(selection.seen.size(), 1u);
    EXPECT_EQ(selection.seen[0].Event, Events::QvCharacterSelectionUIEvents::Enable);
    EXPECT_FALSE(QvLevelManager::ForceOpenCharacterSelection);

    auto& derived = MakeButton<DerivedSelectButton>("Derived");
    auto& select = MakeButton<Flow::QvSelectCharacterButton>("Select");
    engine.Step(kFrame);
    // The derived button goes first. After the real one has moved the level to Progress, a wrong
    // reaction to this press could no longer be seen in the state.
    ASSERT_TRUE(Press(derived));
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Load) << "a derived button is not the select button";
    ASSERT_TRUE(Press(select));
    EXPECT_EQ(selection.seen.back().Event, Events::QvCharacterSelectionUIEvents::Disable);
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Progress);
}


TEST_F(LevelManagerTest, TheVersusScreenShowsBeforeTheLevelGoesOn) {
    BusRecorder<Events::QvVersusScreenManagerEvent> versus;
    Load(1, {.directGameplay = true, .versus = true});
    // Just past the 2 s load delay: the versus screen is on and the state still reads Load.
    engine.StepSeconds(2.1f);
    ASSERT_EQ(versus.seen.size(), 1u);
    EXPECT_EQ(versus.seen[0].Event, Events::QvVersusScreenManagerEvents::Enable);
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Load);
    // 2.1 + 2.6 = 4.7 s, past the expected end at about 4.5 s (2 s of loading, 2 s shown, 0.5 s of
    // fade).
    engine.StepSeconds(2.6f);
    ASSERT_EQ(versus.seen.size(), 2u);
    EXPECT_EQ(versus.seen[1].Event, Events::QvVersusScreenManagerEvents::Disable);
    // Uses the recorded game times instead of the step sizes. Waits end on whole frames, hence the
    // tolerance of two frames, about 0.033 s.
    EXPECT_NEAR(versus.at[1] - versus.at[0], 2.5f, 2 * kFrame) << "shown 2 s, then 0.5 s of fade";
    EXPECT_EQ(Levels().LevelState(), QvLevelState::Progress);
}

// --- Outcomes ---

enum class Outcome { Complete, Failed, Draw };

// Turns the test parameter into the matching call, so one test body can cover all the outcomes.
void Decide(QvLevelManager& levels, Outcome outcome) {
    switch (outcome) {
        case Outcome::Complete: levels.LevelComplete(); break;
        case Outcome::Failed: levels.LevelFailed(); break;
        case Outcome::Draw: levels.LevelDraw(); break;
    }
}

// Runs with each outcome as the first one and notes which static callback lists are raised, and in
// what order.
class OutcomeTest : public LevelManagerTest, public ::testing::WithParamInterface<Outcome> {
protected:
    // The lists are static and outlive the test. Each callback stores the address of its own list,
    // so raised tells which one fired; ids keeps the order Complete, Failed, Draw that TearDown
    // relies on.
    void SetUp() override {
        for (auto* list : {&QvLevelManager::onLevelComplete, &QvLevelManager::onLevelFailed, &QvLevelManager::onLevelDraw})
            ids.push_back(list->Add([this, list] { raised.push_back(list); }));
    }
    // Needed because the callbacks hold this: left in the static lists, they would be called after
    // the fixture is gone.
    void TearDown() override {
        QvLevelManager::onLevelComplete.Remove(ids[0]);
        QvLevelManager::onLevelFailed.Remove(ids[1]);
        QvLevelManager::onLevelDraw.Remove(ids[2]);
    }
    std::vector<Core::QvCallbackList::Id> ids;
    std::vector<Core::QvCallbackList*> raised;
};

TEST_P(OutcomeTest, OnlyTheFirstOutcomeOfALevelRuns) {
    const Outcome first = GetParam();
    Load(1, {.directGameplay = true});
    engine.StepSeconds(2.5f);
    ASSERT_EQ(Levels().LevelState(), QvLevelState::Progress);
    ASSERT_EQ(scene.points->GetText(), "0");

    // Makes four calls: the outcome under test, then all three, so its own repetition is covered
    // as well. For Failed the order is Failed, Complete, Failed, Draw.
    for (Outcome outcome : {first, Outcome::Complete, Outcome::Failed, Outcome::Draw}) Decide(Levels(), outcome);
    EXPECT_EQ(Levels().LevelState(), QvLevelState::End);
    const States states = recorder.States();
    EXPECT_EQ(std::count(states.begin(), states.end(), QvLevelState::End), 1);
    Core::QvCallbackList* expected = first == Outcome::Complete ? &QvLevelManager::onLevelComplete
                                     : first == Outcome::Failed ? &QvLevelManager::onLevelFailed
                                                                : &QvLevelManager::onLevelDraw;
    // Comparing the whole vector proves two things at once: the right list was raised, and nothing
    // else was, not even the same list twice.
    EXPECT_EQ(raised, std::vector{expected}) << "the notification comes when the outcome is decided";

    // The notification is immediate, but the counting and the panels wait. 1.9 s is still before
    // that point and the further 0.2 s, 2.1 s in total, is past it.
    engine.StepSeconds(1.9f);
    EXPECT_EQ(QvGameManager::WinCount(), 0) << "nothing is counted before the delay";
    EXPECT_EQ(QvLevelManager::LevelAttempt, 1);
    EXPECT_FALSE(scene.Shown(scene.complete.Get()) || scene.Shown(scene.failed.Get()) || scene.Shown(scene.draw.Get()));
    engine.StepSeconds(0.2f);

    const bool won = first == Outcome::Complete;
    EXPECT_EQ(QvGameManager::WinCount(), won ? 1 : 0);
    EXPECT_EQ(QvGameManager::Points(), won ? 10 : 0);
    EXPECT_EQ(scene.points->GetText(), won ? "10" : "0") << "the points label follows at once";
    // A loss and a draw both add an attempt, taking it from 1 to 2; a win leaves it alone.
    EXPECT_EQ(QvLevelManager::LevelAttempt, won ? 1 : 2);
    EXPECT_EQ(scene.Shown(scene.complete.Get()), won);
    EXPECT_EQ(scene.Shown(scene.failed.Get()), first == Outcome::Failed);
    EXPECT_EQ(scene.Shown(scene.draw.Get()), first == Outcome::Draw);
    EXPECT_EQ(QvGameManager::CurrentLevel(), 1) << "the level counters are the game's to advance";
    EXPECT_EQ(QvGameManager::LevelNumber(), 1);
}

INSTANTIATE_TEST_SUITE_P(FirstOutcome, OutcomeTest, ::testing::Values(Outcome::Complete, Outcome::Failed, Outcome::Draw),
                         [](const ::testing::TestParamInfo<Outcome>& info) {
                             // These strings become part of the test names, so they have to be
                             // unique and free of spaces and punctuation.
                             return std::string(info.param == Outcome::Complete ? "Complete"
                                                : info.param == Outcome::Failed ? "Failed"
                                                                                : "Draw");
                         });

TEST_F(LevelManagerTest, ANewAttemptAfterAnOutcomeStartsTheLevelOverAndCountsAgain) {
    Load(1, {.directGameplay = true});
    engine.StepSeconds(2.5f);
    Levels().LevelFailed();
    engine.StepSeconds(2.1f);
    EXPECT_EQ(QvLevelManager::LevelAttempt, 2);

    recorder.Clear();
    int callbacks = 0;
    // Starts the level over within the same scene, without a scene load. That reopens the level
    // for a new outcome, and the callback has run once by the time Progress is reached.
    Levels().LoadLevel([&] { ++callbacks; });
    engine.StepSeconds(2.1f);
    EXPECT_EQ(recorder.States(), (States{QvLevelState::Start, QvLevelState::Load, QvLevelState::Progress}));
    EXPECT_EQ(callbacks, 1);
    Levels().LevelComplete();
    engine.StepSeconds(2.1f);
    EXPECT_EQ(QvGameManager::WinCount(), 1);
    // The win neither adds to the attempts nor resets them; pressing Next below is what brings the
    // count back to 1.
    EXPECT_EQ(QvLevelManager::LevelAttempt, 2) << "a failed attempt stays counted until Next";

    auto& next = MakeButton<UI::QvNextButton>("Next");
    engine.Step(kFrame);
    ASSERT_TRUE(Press(next));
    EXPECT_EQ(QvLevelManager::LevelAttempt, 1);
    EXPECT_TRUE(scene.Shown(scene.fade.Get())) << "Next covers the screen for the next level";
}

TEST_F(LevelManagerTest, WinsStopAtTheIntMaximumInsteadOfWrapping) {
    // A win is worth 10 points, so starting 3 below the maximum would pass it by 7. The win count
    // starts at the maximum itself, where adding even 1 would overflow.
    QvGameManager::SetPoints(std::numeric_limits<int>::max() - 3);
    QvGameManager::SetWinCount(std::numeric_limits<int>::max());
    Load(1, {.directGameplay = true});
    engine.StepSeconds(2.5f);
    Levels().LevelComplete();
    engine.StepSeconds(2.1f);
    EXPECT_EQ(QvGameManager::Points(), std::numeric_limits<int>::max());
    EXPECT_EQ(QvGameManager::WinCount(), std::numeric_limits<int>::max());
}

// Stands in for a game's uploader and keeps the values it receives in order. The test does not
// hand it to the manager: being a live component with this interface is enough for the flow to
// find it.
class Uploader : public platform::Component, public Flow::IQvLeaderboardUploader {
public:
    void UploadWinCount(int winCount) override { uploads.push_back(winCount); }
    std::vector<int> uploads;
};

TEST_F(LevelManagerTest, AWinIsUploadedOnlyForAGameWithALeaderboard) {
    auto& uploader = MakeOn<Uploader>("Uploader");
    // The loop below loads two levels, and the uploader has to survive both to collect the result.
    platform::DontDestroyOnLoad(uploader.GetGameObject());
    QvGameManager& game = QvGameManager::Instance();
    for (bool hasLeaderboard : {false, true}) {
        game.SetHasLeaderboard(hasLeaderboard);
        Load(hasLeaderboard ? 2 : 1, {.directGameplay = true});
        engine.StepSeconds(2.5f);
        Levels().LevelComplete();
        engine.StepSeconds(2.1f);
    }
    // One upload with the value 2. The first win was counted but not uploaded, so the second sends
    // the running total and not 1.
    EXPECT_EQ(uploader.uploads, std::vector<int>{2});
}

TEST_F(LevelManagerTest, WithoutInterfaceManagersTheFlowStillRunsAndCounts) {
    // The scene holds a level manager alone, so the usual scene references stay empty and the test
    // goes through Instance() instead.
    levelContent["Level 1"] = [] { MakeOn<QvLevelManager>("LevelManager").directGameplay = true; };
    engine.Scenes().LoadScene("Level 1");
    platform::CaptureLog log;
    engine.StepSeconds(2.5f);
    QvLevelManager* levels = QvLevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->LevelState(), QvLevelState::Progress);
    levels->LevelComplete();
    engine.StepSeconds(2.1f);
    EXPECT_EQ(QvGameManager::WinCount(), 1);
    // The text after << is evaluated when the check fails, which means there is at least one line,
    // so front() has something to return.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

/// A game whose won levels are worth more.
class RichLevelManager : public QvLevelManager {
public:
    // One override feeds both the label and the points added on a win, so the two cannot disagree.
    int PointsOnLevelCompletion() const override { return 25; }
};

TEST_F(LevelManagerTest, ThePointsOfAWonLevelShowAndCountWhatTheManagerSays) {
    levelContent["Level 1"] = [] {
        MakeOn<RichLevelManager>("LevelManager").directGameplay = true;
        for (bool onStart : {true, false}) {
            auto& label = platform::GameObject::Create(onStart ? "OnStart" : "NotOnStart");
            // The dash marks a label nobody has written to; an empty text or a 0 would be harder
            // to tell from an update.
            label.AddComponent<platform::Text>().SetText("-");
            label.AddComponent<Flow::QvPointsOnLevelCompletion>().updatePointsOnStart = onStart;
        }
    };
    engine.Scenes().LoadScene("Level 1");
    engine.StepSeconds(2.5f);
    // Follows the lookups without checking them, so the named object must exist and carry a Text.
    auto text = [this](const char* name) { return engine.FindObjectByName(name)->GetComponent<platform::Text>()->GetText(); };
    // Read before the level is won: the label announces what a win will bring, while the stored
    // points change after it.
    EXPECT_EQ(text("OnStart"), "25");
    EXPECT_EQ(text("NotOnStart"), "-");
    QvLevelManager::Instance()->LevelComplete();
    engine.StepSeconds(2.1f);
    EXPECT_EQ(QvGameManager::Points(), 25);
}

TEST_F(LevelManagerTest, TheOutcomeHookRunsItsActionsWhileEnabled) {
    Load(1, {.directGameplay = true});
    auto& hook = MakeOn<Flow::QvOnLevelComplete>("Hook");
    int runs = 0;
    hook.onLevelComplete.Add([&] { ++runs; });
    engine.StepSeconds(2.5f);
    Levels().LevelComplete();
    // No time is stepped after the outcome, so the hook's actions must run inside the
    // LevelComplete call.
    EXPECT_EQ(runs, 1);
    hook.SetEnabled(false);
    // Without a new attempt the second LevelComplete would be ignored as a later outcome, and the
    // count would stay at 1 whether or not the hook was still subscribed.
    Levels().LoadLevel();
    engine.StepSeconds(2.5f);
    Levels().LevelComplete();
    EXPECT_EQ(runs, 1) << "a disabled hook is not subscribed";
}

}  // namespace
}  // namespace Quorvel::FlowTests
