// The framework's game manager on a real engine: stored values, level scenes and scene loads.
#include "FlowFixture.h"

#include "framework/events/QvLoadingEvent.h"
#include "framework/events/QvPointsEvent.h"
#include "kit/flow/QvGameManager.h"
#include "kit/flow/QvFadePanel.h"
#include "kit/flow/QvLoading.h"
#include "kit/flow/QvSplash.h"
#include "kit/ui/QvPlayButton.h"
#include "kit/ui/QvPrivacyPolicyButton.h"
#include "platform/device/Haptics.h"
#include "platform/data/Random.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/UiImage.h"

#include <limits>

namespace Quorvel::FlowTests {
namespace {

using Flow::QvGameManager;
using platform::StoredSettings;

// Adds one helper to the flow fixture. Tests that need fields set before the manager starts go
// through it or open a build scope of their own; others call Instance(), which supplies a manager
// even when the test has created none.
class GameManagerTest : public FlowTest {
protected:
    // The limits are assigned while the build scope is open, so they are in place before the
    // caller first steps the engine. The returned reference stays usable across the scene loads
    // below because the manager outlives them.
    QvGameManager& MakeManager(int maxLevels, int minLevelAfterMaxLevels) {
        kit_testing::SceneBuild build;
        auto& manager = platform::GameObject::Create("GameManager").AddComponent<QvGameManager>();
        manager.maxLevels = maxLevels;
        manager.minLevelAfterMaxLevels = minLevelAfterMaxLevels;
        return manager;
    }
};

// Checks both directions against literal key names: setters are read back from the store, and a
// raw store write is read back through Points(). Renaming a key in the manager therefore fails
// here, where a round trip through its own accessors would still pass.
TEST_F(GameManagerTest, StoredPropertiesReadTheFrameworkKeysWithTheirDefaults) {
    EXPECT_EQ(QvGameManager::Points(), 0);
    EXPECT_EQ(QvGameManager::CurrentLevel(), 1);
    EXPECT_EQ(QvGameManager::LevelNumber(), 1);
    EXPECT_EQ(QvGameManager::WinCount(), 0);
    QvGameManager::SetCurrentLevel(7);
    QvGameManager::SetLevelNumber(12);
    QvGameManager::SetWinCount(3);
    EXPECT_EQ(StoredSettings::GetInt("QvLevel"), 7);
    EXPECT_EQ(StoredSettings::GetInt("QvLevelNumber"), 12);
    EXPECT_EQ(StoredSettings::GetInt("QvPlayerWinCount"), 3);
    // Writes behind the manager's back. A value remembered from the first Points() call would
    // still be 0 here.
    StoredSettings::SetInt("QvPoints", 40);
    EXPECT_EQ(QvGameManager::Points(), 40) << "no cache: the store is read on every call";
    // The scene name comes from the current level, 7, and not from the level number, 12; the two
    // counters are given different values so that a mix-up shows.
    EXPECT_EQ(QvGameManager::Instance().GetCurrentLevel(), "Level 7");
}

TEST_F(GameManagerTest, UnlimitedPointsStoresTheIntMaximumAndAnnouncesIt) {
    // Has to exist before the manager: the announcement goes out while the scope below runs, and a
    // recorder made afterwards would have seen nothing.
    BusRecorder<Events::QvPointsEvent> points;
    {
        kit_testing::SceneBuild build;
        // The flag is set after AddComponent has returned and still takes effect, because the open
        // build scope holds the component's start-up back. The store is checked right after the
        // scope, with no frame stepped.
        platform::GameObject::Create("GameManager").AddComponent<QvGameManager>().unlimitedPoints = true;
    }
    EXPECT_EQ(StoredSettings::GetInt("QvPoints"), std::numeric_limits<int>::max());
    ASSERT_EQ(points.seen.size(), 1u);
    EXPECT_EQ(points.seen[0].Points, std::numeric_limits<int>::max());
    // The frame rate is checked one frame later than the points, which are already stored when the
    // scope closes.
    engine.Step(kFrame);
    EXPECT_EQ(platform::DeviceInfo::TargetFrameRate(), QvGameManager::kTargetFrameRate);
}

TEST_F(GameManagerTest, ALeaderboardKeyIsInForceOnlyForAGameWithALeaderboard) {
    // The key is static and may carry a value from an earlier test in the same process, so the
    // first half compares with what was there instead of expecting it to be empty.
    const std::optional<std::string> before = QvGameManager::PublicLeaderboardKey();
    {
        kit_testing::SceneBuild build;
        platform::GameObject::Create("Plain").AddComponent<QvGameManager>().publicLeaderboardKey = "not-this-one";
    }
    EXPECT_EQ(QvGameManager::PublicLeaderboardKey(), before);
    engine.StepFrames(2);
    {
        kit_testing::SceneBuild build;
        auto& manager = platform::GameObject::Create("WithLeaderboard").AddComponent<QvGameManager>();
        manager.publicLeaderboardKey = "key-1";
        // Both the key and the leaderboard switch must be set inside the scope, since the key is
        // expected in force as soon as it closes.
        manager.SetHasLeaderboard(true);
    }
    EXPECT_EQ(QvGameManager::PublicLeaderboardKey(), std::optional<std::string>("key-1"));
}

TEST_F(GameManagerTest, ThePrivacyButtonOpensTheConfiguredAddressOnly) {
    // The address is left unset on purpose: the first press has to meet that case before the test
    // fills it in.
    QvGameManager& manager = MakeManager(1, 4);
    auto& privacy = kit_testing::MakeButton<UI::QvPrivacyPolicyButton>("Privacy");
    auto& play = kit_testing::MakeButton<UI::QvPlayButton>("Play");
    engine.Step(kFrame);
    platform::CaptureLog log;
    ASSERT_TRUE(kit_testing::Press(privacy));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "no privacy policy address")) << "unset: said, not opened";
    // The address goes to the platform's opener, which refuses anything but a web address.
    manager.privacyPolicyURL = "file:///etc/passwd";
    // Drops the warning from the first press; the check for an empty log after the Play press
    // would otherwise fail on it.
    log.Clear();
    // Pressed with an address already configured, so a manager that reacted to any button would
    // leave a line in the log.
    ASSERT_TRUE(kit_testing::Press(play));
    EXPECT_TRUE(log.Lines().empty()) << "other buttons are not the privacy button";
    ASSERT_TRUE(kit_testing::Press(privacy));
    EXPECT_TRUE(log.Contains("file:///etc/passwd")) << "the address reached the opener";
}

TEST_F(GameManagerTest, HapticsPlayTheTypeAskedFor) {
    // Pulses are recorded process-wide. The exact count of two below depends on starting from an
    // empty record.
    platform::Haptics::Reset();
    QvGameManager::PlayHaptics(platform::HapticType::HeavyImpact);
    QvGameManager::PlayHaptics(platform::HapticType::Selection);
    const std::vector<platform::HapticPulse> pulses = platform::Haptics::Pulses();
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0].type, platform::HapticType::HeavyImpact);
    EXPECT_EQ(pulses[1].type, platform::HapticType::Selection);
}

TEST_F(GameManagerTest, TheSplashFadesInThenLoadsTheCurrentLevel) {
    // Level 5 lies within the 20 levels configured next, so it is loaded as stored and the repeat
    // cycle plays no part.
    QvGameManager::SetCurrentLevel(5);
    MakeManager(20, 4);
    Flow::QvFadePanel* fade = nullptr;
    {
        kit_testing::SceneBuild build;
        auto& panel = kit_testing::MakeOn<Flow::QvFadePanel>("Fade");
        panel.image = panel.GetGameObject().AddComponent<platform::UiImage>();
        // The panel starts inactive, which makes its becoming active the sign that the splash has
        // begun the fade.
        panel.GetGameObject().SetActive(false);
        fade = &panel;
        kit_testing::MakeOn<Flow::QvSplash>("Splash").fadePanel = panel;
    }
    // The two steps bracket the 4 s wait: 3.9 s is just short of it, and 3.9 + 0.15 = 4.05 s is
    // just past it but still before the level load 0.2 s later.
    engine.StepSeconds(3.9f);
    EXPECT_FALSE(fade->GetGameObject().IsActiveInHierarchy());
    engine.StepSeconds(0.15f);
    EXPECT_TRUE(fade->GetGameObject().IsActiveInHierarchy()) << "4 s on, the screen fades in";
    EXPECT_NE(ActiveScene(), "Level 5");
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "Level 5"; }, 0.5f)) << "0.2 s later the level loads";
}

// One row of the level choice table: the manager's limits, the level in the store and the
// inclusive range the result must fall in. A range with equal ends demands one exact level.
struct LoadLevelCase {
    const char* name;
    int maxLevels;
    int minLevelAfterMaxLevels;
    int stored;
    int lowest;   // the level loaded and stored lies in [lowest, highest]
    int highest;
};

class LoadLevelTest : public GameManagerTest, public ::testing::WithParamInterface<LoadLevelCase> {};

// The choice within the cycle is random, so the test checks a range over eight fixed seeds, which
// keeps a failure repeatable. The level is read from the store after the call and must match the
// scene that then loads; a level drawn twice, once for the store and once for the load, would be
// caught.
TEST_P(LoadLevelTest, LoadsTheStoredLevelOrAStoredOneOfTheRepeatCycle) {
    const LoadLevelCase& c = GetParam();
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        platform::Random::InitState(seed);
        QvGameManager::SetCurrentLevel(c.stored);
        QvGameManager& manager = QvGameManager::Instance();
        manager.maxLevels = c.maxLevels;
        manager.minLevelAfterMaxLevels = c.minLevelAfterMaxLevels;
        engine.Step(kFrame);
        manager.LoadLevel();
        // Read straight after the call: the chosen level must be stored before LoadLevel returns,
        // not when the scene appears.
        const int level = QvGameManager::CurrentLevel();
        EXPECT_GE(level, c.lowest) << "seed " << seed;
        EXPECT_LE(level, c.highest) << "seed " << seed;
        const std::string scene = "Level " + std::to_string(level);
        EXPECT_TRUE(StepUntil([&] { return ActiveScene() == scene; }, 1.0f)) << "seed " << seed << ": " << ActiveScene();
        // Waiting for the scene alone is not enough. A load asked for while one runs is ignored,
        // so the next seed must not start until the routine has ended. When two seeds give the
        // same level, the scene wait above can even succeed at once.
        EXPECT_TRUE(StepUntil([&] { return !manager.SceneRoutineRunning(); }, 1.0f));
        EXPECT_TRUE(QvGameManager::Instance().IsAlive()) << "the manager survives the loads";
    }
}

// The repeat cycle runs from minLevelAfterMaxLevels up to, but not including, maxLevels, and
// applies once the stored level exceeds maxLevels. With 20 and 4, a stored 21 gives 4 to 19, while
// a stored 20 is loaded as it is. With 5 and 4, just level 4 is left. With 1 and 4 the cycle is
// empty and level 1 is expected; with 3 and -2 the start is raised to 1, giving 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Levels, LoadLevelTest,
    ::testing::Values(LoadLevelCase{"PastTheLastLevel", 20, 4, 21, 4, 19},
                      LoadLevelCase{"WithinTheLevels", 20, 4, 20, 20, 20},
                      LoadLevelCase{"OneLevelLeftInTheCycle", 5, 4, 9, 4, 4},
                      // The defaults leave no level between the cycle's start and the last one;
                      // the level stays within the scenes there are.
                      LoadLevelCase{"EmptyCycleWithTheDefaults", 1, 4, 2, 1, 1},
                      LoadLevelCase{"CycleStartBelowOne", 3, -2, 4, 1, 2}),
    [](const ::testing::TestParamInfo<LoadLevelCase>& info) { return info.param.name; });

// Covers three kinds of load, which differ in how long they block the next: through the loading
// scene until the bar is full, synchronous for half a second after the call, and in the background
// without the loading scene not at all.
TEST_F(GameManagerTest, ASceneLoadAskedForWhileOneRunsIsIgnored) {
    QvGameManager& manager = MakeManager(20, 4);
    engine.Step(kFrame);
    // Through the loading scene: the load runs until the bar is full.
    manager.LoadScene("Level 2", true, false, true);
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_TRUE(manager.SceneRoutineRunning());
    // Still in the middle of the load, as the bar needs about 1.5 s. Both requests that follow,
    // one synchronous and one in the background, therefore meet a running routine.
    engine.StepSeconds(0.7f);
    manager.LoadScene("Level 3", false, false, false);
    manager.LoadScene("Level 4", false, false, true);
    ASSERT_TRUE(StepUntil([&] { return !manager.SceneRoutineRunning(); }, 3.0f));
    // Extra frames give a request that was queued instead of dropped the chance to show itself.
    engine.StepFrames(3);
    EXPECT_EQ(ActiveScene(), "Level 2");
    // Stronger than checking the active scene: a null result means the scene is not loaded at all.
    EXPECT_EQ(engine.Scenes().GetSceneByName("Level 3"), nullptr);
    EXPECT_EQ(engine.Scenes().GetSceneByName("Level 4"), nullptr);

    // A synchronous load is done in the call and settles for half a second.
    manager.LoadScene("Level 3", false, false, false);
    EXPECT_EQ(ActiveScene(), "Level 3");
    // No frame has passed since the previous call, so this falls in the half second of settling
    // and is dropped.
    manager.LoadScene("Level 5", false, false, false);
    EXPECT_EQ(ActiveScene(), "Level 3");
    engine.StepSeconds(0.6f);
    EXPECT_FALSE(manager.SceneRoutineRunning());

    // Without the loading scene a background load is handed to the engine and the next may follow.
    manager.LoadScene("Level 6", false, false, true);
    EXPECT_FALSE(manager.SceneRoutineRunning());
    // Level 6 is merely queued at this point, so the active scene that Restart picks is still
    // Level 3. Stepping a frame before this call could change the expected result.
    QvGameManager::Restart();
    engine.StepFrames(10);
    EXPECT_EQ(ActiveScene(), "Level 3") << "the engine works the loads off in order: Level 6, then the active scene again";
}

TEST_F(GameManagerTest, AnUnknownSceneIsLoggedAndLeavesTheNextLoadFree) {
    QvGameManager& manager = MakeManager(20, 4);
    engine.Step(kFrame);
    platform::CaptureLog log;
    // Asks for the loading scene and a background load, the path that would otherwise keep the
    // routine running. An unknown name has to be turned down inside the call, before the routine
    // starts, or later loads would be ignored.
    manager.LoadScene("Level 99", true, true, true);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Level 99"));
    EXPECT_FALSE(manager.SceneRoutineRunning());
    manager.LoadScene("Level 2", false, false, true);
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "Level 2"; }, 1.0f));
}

// The loading scene's bar, fed by the game manager's smoothed progress.
class LoadingBarTest : public GameManagerTest {
protected:
    // The base class has already registered the Loading scene, but its callback looks at
    // loadingContent when the scene loads, so assigning it here is early enough. A test can still
    // replace it before its first load.
    LoadingBarTest() {
        loadingContent = [this] {
            auto& object = platform::GameObject::Create("LoadingBar");
            auto& image = object.AddComponent<platform::UiImage>();
            auto& bar = object.AddComponent<Flow::QvLoading>();
            bar.slider = image;
            bar.onProgressComplete.Add([this] { ++completions; });
        };
    }
    // Null while no bar is loaded; each load of the scene creates a new one, so look it up again
    // after loading.
    Flow::QvLoading* Bar() { return engine.FindObjectOfType<Flow::QvLoading>(); }
    // Counts for the whole test, across hiding and showing the bar, and is not reset in between.
    int completions = 0;
};

TEST_F(LoadingBarTest, TheBarFillsSmoothlyThroughTheLoadingSceneAndCompletesOnce) {
    QvGameManager& manager = MakeManager(20, 4);
    engine.Step(kFrame);
    // Listening starts before the load so that the first progress value, which must be near zero,
    // is among those recorded.
    BusRecorder<Events::QvLoadingEvent> loading;
    manager.LoadScene("Level 6", true, true, true);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Loading"; }, 1.0f));
    const float loadingShown = platform::Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Level 6"; }, 5.0f)) << ActiveScene();
    const float levelShown = platform::Time::GameTime();

    std::vector<float> progress;
    for (const Events::QvLoadingEvent& e : loading.seen) progress.push_back(e.Progress);
    // Stops the test here if nothing was recorded, because front() and back() below need at least
    // one element.
    ASSERT_FALSE(progress.empty());
    // Compares each value with the one before it. Equal neighbours are allowed; a step backwards
    // is not.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_GE(progress.back(), QvGameManager::kProgressDone);
    EXPECT_LT(progress.front(), 0.1f) << "the bar starts from empty, whatever the engine says";
    // The bar closes the gap at 3 per second: about 1.5 s to 0.99, however fast the load.
    EXPECT_GT(levelShown - loadingShown, 1.3f);
    // At 3 per second a 1/60 s frame closes about 3/60 = 5 % of the remaining gap. After 90 frames
    // 0.95^90, or roughly 0.01, is left, which puts 0.99 at 1.5 s. The limits of 1.3 and 2.0 s
    // leave room on both sides.
    EXPECT_LT(levelShown - loadingShown, 2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(manager.SceneRoutineRunning());
}

TEST_F(LoadingBarTest, CompletionActionsRunOnceWhateverFollows) {
    // Loads the scene through the engine, with no game manager involved, so the progress values
    // the bar sees are the ones the test sends.
    platform::Engine::Current().Scenes().LoadScene("Loading");
    Flow::QvLoading* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->State(), Flow::LoadingState::Progress) << "enabling shows 0, which starts the progress";
    Events::QvLoadingEvent::UpdateProgress(0.5f);
    EXPECT_FLOAT_EQ(bar->slider->GetFillAmount(), 0.5f);
    EXPECT_EQ(completions, 0);
    // 0.99 already counts as done: the state changes, the actions run and the fill jumps to 1
    // instead of stopping at 0.99.
    Events::QvLoadingEvent::UpdateProgress(0.99f);
    EXPECT_EQ(bar->State(), Flow::LoadingState::Complete);
    EXPECT_FLOAT_EQ(bar->slider->GetFillAmount(), 1.0f);
    // Two more values past the threshold and one far below it: neither may run the actions again
    // or pull the fill back.
    Events::QvLoadingEvent::UpdateProgress(0.995f);
    Events::QvLoadingEvent::UpdateProgress(1.0f);
    Events::QvLoadingEvent::UpdateProgress(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(bar->slider->GetFillAmount(), 1.0f) << "a complete bar stays full";

    // Shown again, the bar starts over.
    bar->GetGameObject().SetActive(false);
    Events::QvLoadingEvent::UpdateProgress(0.999f);
    EXPECT_EQ(completions, 1) << "a hidden bar is off the bus";
    bar->GetGameObject().SetActive(true);
    EXPECT_EQ(bar->State(), Flow::LoadingState::Progress);
    // Jumps from the fresh start straight to full. The count goes from 1 to 2, so showing the bar
    // again also renews its single completion.
    Events::QvLoadingEvent::UpdateProgress(1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(LoadingBarTest, ABarWithoutItsImageSaysSoOnceAndStillCompletes) {
    // Replaces the content set by the constructor before the scene is loaded, leaving out both the
    // image and the slider assignment.
    loadingContent = [this] {
        platform::GameObject::Create("LoadingBar").AddComponent<Flow::QvLoading>().onProgressComplete.Add([this] { ++completions; });
    };
    // Opened before the load, so a complaint made while the bar is being enabled is counted as
    // well.
    platform::CaptureLog log;
    engine.Scenes().LoadScene("Loading");
    Events::QvLoadingEvent::UpdateProgress(0.4f);
    Events::QvLoadingEvent::UpdateProgress(1.0f);
    EXPECT_EQ(completions, 1);
    int lines = 0;
    // Counts just the lines that name the field, so unrelated log output does not matter. Two
    // updates are sent, and a bar that complained at each would give more than one line.
    for (const platform::LogLine& line : log.Lines()) lines += line.text.find("'slider'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace Quorvel::FlowTests
