// The scenario runner and the state dump against a small scene of named controls, so the
// automation's own rules (hit testing, failures, stored values, restarts, reports) are tested
// without the whole game.
#include "app/automation/GameDriver.h"
#include "app/automation/GameSession.h"
#include "app/automation/Scenario.h"

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvEventManager.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/flow/QvLevelManager.h"
#include "kit/ui/QvNextButton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/data/Random.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace tarnhold::app {
namespace {

using platform::StoredSettings;

// Counts clicks, quits and focus changes in the stored settings, so they survive a restart and
// show up in the dump's neighbourhood of the store.
class Recorder : public platform::Component {
public:
    // A missing key counts as 0, so the first quit stores 1. Written to the store and not to a
    // member, because this component is gone by the time a test looks.
    void OnApplicationQuit() override { StoredSettings::SetInt("test.quits", StoredSettings::GetInt("test.quits") + 1); }
    // Stores 0 for lost focus instead of removing the key, so a test that reads with default -1
    // can tell "lost" from "never told".
    void OnApplicationFocus(bool hasFocus) override { StoredSettings::SetInt("test.focus", hasFocus ? 1 : 0); }
    // One random draw per second of game time: a replay with the same seed draws the same.
    void Update() override {
        // Each draw overwrites the last one, so the stored number depends on the seed and on how
        // many draws came before it.
        if (platform::Time::FrameCount() % 60 == 0)
            StoredSettings::SetInt("test.draw", platform::Random::Range(0, 1'000'000));
    }
};

// Counts framework button presses (QvUIButtonEvent) in the stored settings.
class KitPressRecorder : public platform::Component, public Quorvel::Events::IQvEventListener<Quorvel::Events::QvUIButtonEvent> {
public:
    void OnEnable() override { Quorvel::Events::QvEventStartListening<Quorvel::Events::QvUIButtonEvent>(this); }
    void OnDisable() override { Quorvel::Events::QvEventStopListening<Quorvel::Events::QvUIButtonEvent>(this); }
    void OnQvEvent(Quorvel::Events::QvUIButtonEvent e) override {
        // The key carries the name of the framework button's own object, not of the interface
        // button that was clicked. Pressing KitNextButton therefore leaves
        // "test.kit.KitNextButton".
        if (e.ButtonType) StoredSettings::SetInt("test.kit." + e.ButtonType->GetGameObject().GetName(), 1);
    }
};

// With anchors and pivot at the parent's top left corner, `topLeft` is also the pixel position
// within a parent at the origin. An element at {10, 100} has the screen rectangle 10, 100, 100,
// 50, which the dump test compares directly.
platform::RectTransform& Element(const std::string& name, platform::Transform& parent, glm::vec2 topLeft) {
    platform::RectTransform& rt = platform::RectTransform::Create(name, &parent);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(topLeft);
    rt.SetSizeDelta({100, 50});
    return rt;
}

// The buttons share one click counter, so a test learns that a click arrived, while the control's
// name comes from the press itself.
platform::Button& MakeButton(const std::string& name, platform::Transform& parent, glm::vec2 topLeft) {
    platform::RectTransform& rt = Element(name, parent, topLeft);
    rt.GetGameObject().AddComponent<platform::UiImage>();
    platform::Button& button = rt.GetGameObject().AddComponent<platform::Button>();
    button.AddListener([] { StoredSettings::SetInt("test.clicks", StoredSettings::GetInt("test.clicks") + 1); });
    return button;
}

// Lays out one control for each way a press can end: clickable, disabled, covered, hidden, and
// reached through a framework button. The names matter, because the driver and the dump look
// controls up by name.
void BuildMini(platform::Scene&) {
    platform::GameObject::Create("Recorder").AddComponent<Recorder>();
    platform::RectTransform& canvas = platform::RectTransform::Create("Canvas");
    canvas.GetGameObject().AddComponent<platform::Canvas>();
    platform::Transform& root = canvas.GetTransform();

    platform::RectTransform& mainPanel = Element("mainPanel", root, {0, 0});
    mainPanel.SetSizeDelta({540, 960});
    MakeButton("BattleButton", mainPanel.GetTransform(), {10, 10});
    MakeButton("DinoTowerButton", mainPanel.GetTransform(), {10, 100}).SetInteractable(false);
    // Spans 10 to 110 across and 200 to 250 down. The claim button below starts at 20, 210 and so
    // covers its middle at 60, 225.
    MakeButton("ShopButton", mainPanel.GetTransform(), {10, 200});
    // Drawn after the shop button and over it.
    MakeButton("ClaimButton", mainPanel.GetTransform(), {20, 210});

    // A framework button whose interface button is another object's.
    platform::Button& face = MakeButton("KitNextFace", mainPanel.GetTransform(), {10, 400});
    // Sits on an object with no rectangle of its own, so a press on "KitNextButton" can only land
    // by way of `button`, the face made above.
    platform::GameObject::Create("KitNextButton").AddComponent<Quorvel::UI::QvNextButton>().button = face;
    platform::GameObject::Create("KitPresses").AddComponent<KitPressRecorder>();

    platform::RectTransform& failed = Element("levelFailedPanel", root, {0, 0});
    MakeButton("RetryButton", failed.GetTransform(), {10, 300});
    // Hides the retry button through its parent. The button itself stays interactable, so a
    // refusal must come from its visibility.
    failed.GetGameObject().SetActive(false);
}

GameContent MiniContent() {
    return {[](platform::Engine& engine) { engine.Scenes().Register("Mini", BuildMini); }, "Mini"};
}

class ScenarioTest : public ::testing::Test {
protected:
    // Only a test that asked for a folder has one to remove; the path is empty otherwise.
    void TearDown() override {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    // Test name and process id keep parallel runs apart. Leftovers at that path are deleted first,
    // and the folder itself is not created here. The path is remembered for TearDown.
    std::filesystem::path TempFolder() {
        folder = std::filesystem::temp_directory_path() /
                 ("tarnhold-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        return folder;
    }
    // Without a data folder the session keeps its store in memory. The seed is fixed, so a test
    // that does not pass one still gets the same run each time.
    static GameSession Session(std::optional<std::filesystem::path> data = std::nullopt, std::uint64_t seed = 5) {
        SessionConfig config;
        config.dataFolder = std::move(data);
        config.seed = seed;
        config.localAdvertisements = false;
        config.content = MiniContent();
        return GameSession(std::move(config));
    }
    // Reads the scenario with the same parser a scenario file goes through, then runs it. The
    // result holds the report and the number of failed steps, and the caller judges both.
    static ScenarioResult Play(GameSession& session, const char* text) {
        ScenarioParse parsed = ParseScenario(text);
        EXPECT_TRUE(parsed.Ok()) << parsed.error;
        return RunScenario(session, parsed.steps);
    }
    std::filesystem::path folder;
};

struct PressCase {
    const char* control;
    const char* error;  // nullptr: the press clicks
};

TEST_F(ScenarioTest, PressGoesThroughHitTestingAndSaysWhyItFailed) {
    // Order matters, since the click count carries over from row to row. Three rows click:
    // BattleButton, ClaimButton and KitNextButton, whose face has the same counting listener.
    const PressCase cases[] = {
        {"BattleButton", nullptr},
        {"NoSuchButton", "no control named 'NoSuchButton'"},
        {"RetryButton", "'RetryButton' is hidden"},
        {"DinoTowerButton", "'DinoTowerButton' is not interactable"},
        {"ShopButton", "'ShopButton' is covered by 'ClaimButton'"},
        {"ClaimButton", nullptr},
        {"KitNextButton", nullptr},
    };
    GameSession session = Session();
    ASSERT_TRUE(session.Start());
    GameDriver driver(session);
    int expectedClicks = 0;
    for (const PressCase& c : cases) {
        StepOutcome outcome = driver.Press(c.control);
        if (c.error) {
            EXPECT_FALSE(outcome.ok) << c.control;
            // Compares the whole message, including the name of the covering control, because that
            // text is what a scenario's author has to work from.
            EXPECT_EQ(outcome.error, c.error);
        } else {
            EXPECT_TRUE(outcome.ok) << c.control << ": " << outcome.error;
            ++expectedClicks;
        }
        // Checked after each row and not once at the end, so a refused press that clicked anyway
        // is pinned to its control.
        EXPECT_EQ(StoredSettings::GetInt("test.clicks"), expectedClicks) << "after " << c.control;
    }
    EXPECT_EQ(StoredSettings::GetInt("test.kit.KitNextButton"), 1) << "the framework button answered its press";
}

TEST_F(ScenarioTest, DumpShowsTheFrameworkValuesAndTheLiveLevelState) {
    GameSession session = Session();
    ASSERT_TRUE(session.Start());
    ScenarioResult result = Play(session, R"({"steps": [
        {"dump": "none"},
        {"store": {"QvPoints": 30, "QvPlayerWinCount": 3, "QvLevel": 4, "QvLevelNumber": 9}},
        {"dump": "stored"}
    ]})");
    // Nothing has been stored yet, so these are the defaults: counts start at 0, levels at 1. The
    // level state is null while the scene has no level manager.
    EXPECT_EQ(result.report["dumps"]["none"]["framework"],
              (Json{{"Points", 0}, {"WinCount", 0}, {"CurrentLevel", 1}, {"LevelNumber", 1}, {"LevelState", nullptr}}));
    // The four stored keys have other names than the dump's fields. Four different values make a
    // mix-up between two of them visible.
    EXPECT_EQ(result.report["dumps"]["stored"]["framework"],
              (Json{{"Points", 30}, {"WinCount", 3}, {"CurrentLevel", 4}, {"LevelNumber", 9}, {"LevelState", nullptr}}));

    // Adds the level manager to a running scene. One frame later the state reads 0, and after
    // another 2.5 seconds of game time it has moved on to 2.
    platform::GameObject::Create("Levels").AddComponent<Quorvel::Flow::QvLevelManager>().directGameplay = true;
    session.StepFrame();
    EXPECT_EQ(GameDriver(session).Dump()["framework"]["LevelState"], 0) << "Start";
    session.StepSeconds(2.5f);
    EXPECT_EQ(GameDriver(session).Dump()["framework"]["LevelState"], 2) << "Progress";
}

TEST_F(ScenarioTest, StepsRunInOrderAndAFailedStepDoesNotStopTheRest) {
    GameSession session = Session();
    ASSERT_TRUE(session.Start());
    ScenarioResult result = Play(session, R"({"steps": [
        {"wait": 0.5},
        {"frames": 7},
        {"press": "RetryButton"},
        {"teleport": 3},
        {"wait": 1, "frames": 2},
        {"wait": -1},
        {"frames": 1.5},
        {"focus": "yes"},
        {"restart": false},
        {"dump": "end"}
    ]})");
    const Json& steps = result.report["steps"];
    ASSERT_EQ(steps.size(), 10u);
    // Steps 2 to 8 fail, each for its own reason: a hidden control, an unknown action, two actions
    // in one step, a negative wait, a fractional frame count, a string for focus, and a restart
    // that is not true. The dump after them must still run.
    const bool expectOk[] = {true, true, false, false, false, false, false, false, false, true};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i]["ok"], expectOk[i]) << steps[i].dump();
        // An error entry exists exactly when the step failed, so a reader of the report can rely
        // on either sign.
        EXPECT_EQ(steps[i].contains("error"), !expectOk[i]) << steps[i].dump();
    }
    EXPECT_EQ(steps[3]["error"], "unknown action 'teleport'");
    EXPECT_EQ(steps[4]["error"], "a step is an object with exactly one action");
    EXPECT_EQ(result.failedSteps, 7);
    // 0.5 s is 30 frames of 1/60 s, then 7 more; the press on the hidden button stepped nothing.
    EXPECT_EQ(session.FramesSinceStart(), 37u);
    EXPECT_TRUE(result.report["dumps"].contains("end"));
}

TEST_F(ScenarioTest, ScreenshotStepWantsAPathAndPixels) {
    GameSession session = Session();
    ASSERT_TRUE(session.Start());
    // An empty path and a number are refused for their form. The third path is well formed and
    // fails only because this run has no picture.
    ScenarioResult result = Play(session, R"({"steps": [{"screenshot": ""}, {"screenshot": 3}, {"screenshot": "shot.png"}]})");
    const Json& steps = result.report["steps"];
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0]["error"], "screenshot wants the path of a PNG file");
    EXPECT_EQ(steps[1]["error"], "screenshot wants the path of a PNG file");
    // A headless run draws nothing, so there is no frame to write: said, not faked.
    EXPECT_NE(steps[2]["error"].get<std::string>().find("nothing is drawn"), std::string::npos) << steps[2].dump();
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
    // Looks through the whole list, not only the first step: here the screenshot comes second,
    // after a wait.
    EXPECT_TRUE(TakesScreenshots(Json::array({Json{{"wait", 1}}, Json{{"screenshot", "a.png"}}})));
    EXPECT_FALSE(TakesScreenshots(Json::array({Json{{"wait", 1}}})));
}

TEST_F(ScenarioTest, StoreWritesTypesAsJsonGivesThem) {
    GameSession session = Session();
    ASSERT_TRUE(session.Start());
    // The second step mixes two bad values with a good one. 4294967296 is 2^32, too large for a
    // 32-bit integer, and a boolean is neither number nor string.
    ScenarioResult result = Play(session, R"({"steps": [
        {"store": {"Storage Cash": 900, "LevelProgress": 0.5, "Name": "Ada", "Whole": 3.0}},
        {"store": {"Flag": true, "Big": 4294967296, "AddATowerCost": 175}},
        {"store": [1, 2]}
    ]})");
    const Json& steps = result.report["steps"];
    EXPECT_TRUE(steps[0]["ok"]);
    EXPECT_FALSE(steps[1]["ok"]);
    // Both complaints are expected in one error text, so the step must go on past its first bad
    // key.
    EXPECT_NE(steps[1]["error"].get<std::string>().find("'Flag' must be a number or a string"), std::string::npos);
    EXPECT_NE(steps[1]["error"].get<std::string>().find("'Big' does not fit a 32-bit integer"), std::string::npos);
    EXPECT_FALSE(steps[2]["ok"]);

    platform::SettingsStore& store = session.Store();
    // The default of -1 differs from each value written, so a missing key cannot pass for a stored
    // one.
    EXPECT_EQ(store.GetInt("Storage Cash", -1), 900);
    EXPECT_FLOAT_EQ(store.GetFloat("LevelProgress", -1.0f), 0.5f);
    EXPECT_EQ(store.GetString("Name"), "Ada");
    // 3.0 is not a JSON integer: stored as a float, so it does not read as an int.
    EXPECT_FLOAT_EQ(store.GetFloat("Whole", -1.0f), 3.0f);
    EXPECT_EQ(store.GetInt("Whole", -1), -1);
    // The good key of a partly bad store step is still written; the bad ones are not.
    EXPECT_EQ(store.GetInt("AddATowerCost", -1), 175);
    EXPECT_FALSE(store.HasKey("Flag"));
    EXPECT_FALSE(store.HasKey("Big"));

    // The dump reads the same store the steps wrote to, and integers come back as JSON integers.
    const Json stored = DumpStored();
    EXPECT_EQ(stored["Storage Cash"], 900);
    EXPECT_EQ(stored["AddATowerCost"], 175);
}

TEST_F(ScenarioTest, DumpReadsDefaultsControlsAndPanels) {
    GameSession session = Session();
    ASSERT_TRUE(session.Start());
    session.StepFrame();
    Json state = GameDriver(session).Dump();

    const Json& stored = state["stored"];
    // The scenario stored none of these keys, so the dump must fill in the game's defaults rather
    // than leave them out.
    EXPECT_EQ(stored["Storage Cash"], 25);
    EXPECT_EQ(stored["AddATowerCost"], 25);
    EXPECT_EQ(stored["AddDTowerCost"], 25);
    EXPECT_EQ(stored["CurrentLevelId"], 1);
    EXPECT_EQ(stored["CurrentLevelNumber"], 1);
    EXPECT_EQ(stored["EnvironmentId"], 1);
    EXPECT_EQ(stored["NextEnvironmentId"], 2);
    EXPECT_EQ(stored["Sound"], 1);
    EXPECT_FLOAT_EQ(stored["LevelProgress"].get<float>(), 0.2f);
    EXPECT_EQ(stored["TilesData"], "");

    // No game controller in this scene: its run-time state reads as null.
    EXPECT_TRUE(state["PlayerTowers"].is_null());
    EXPECT_EQ(state["timeScale"], 1.0f);
    EXPECT_EQ(state["units"], (Json{{"player", 0}, {"enemy", 0}}));

    const Json& controls = state["controls"];
    // The dump has an entry for each name in kControlNames, including those this small scene
    // lacks, so a scenario can look up a known control without testing for the key.
    EXPECT_EQ(controls.size(), kControlNames.size());
    // Rectangles in screen pixels, origin top left, whether the control shows or not.
    EXPECT_EQ(controls["BattleButton"], (Json{{"visible", true}, {"interactable", true}, {"rect", {10.0, 10.0, 100.0, 50.0}}}));
    EXPECT_EQ(controls["DinoTowerButton"], (Json{{"visible", true}, {"interactable", false}, {"rect", {10.0, 100.0, 100.0, 50.0}}}));
    // Interactable reads false because the button is hidden, although nothing disabled it. Its
    // rectangle is still reported.
    EXPECT_EQ(controls["RetryButton"], (Json{{"visible", false}, {"interactable", false}, {"rect", {10.0, 300.0, 100.0, 50.0}}}));
    // This scene has no such control: it looks like a hidden one except that its rectangle is
    // null.
    EXPECT_EQ(controls["SoundButton"], (Json{{"visible", false}, {"interactable", false}, {"rect", nullptr}}));
    EXPECT_EQ(state["hands"]["clicking"], (Json{{"visible", false}, {"x", nullptr}, {"y", nullptr}}));

    EXPECT_EQ(state["panels"]["mainPanel"], true);
    EXPECT_EQ(state["panels"]["levelFailedPanel"], false);
    // An absent panel reads false, the same as a hidden one such as levelFailedPanel above.
    EXPECT_EQ(state["panels"]["loadingPanel"], false);
    EXPECT_EQ(state["environmentScenes"], Json::array());
}

TEST_F(ScenarioTest, FocusReachesTheComponents) {
    GameSession session = Session();
    ASSERT_TRUE(session.Start());
    ScenarioResult result = Play(session, R"({"steps": [{"focus": false}]})");
    EXPECT_TRUE(result.report["steps"][0]["ok"]);
    // Read with default -1, so a 0 proves that the message arrived and was not merely missing.
    EXPECT_EQ(StoredSettings::GetInt("test.focus", -1), 0);
    Play(session, R"({"steps": [{"focus": true}]})");
    EXPECT_EQ(StoredSettings::GetInt("test.focus", -1), 1);
}

TEST_F(ScenarioTest, RestartQuitsAndComesBackOnTheSameData) {
    // Run for both kinds of store, because a restart must carry the values over even when no file
    // holds them.
    for (bool onDisk : {true, false}) {
        SCOPED_TRACE(onDisk ? "data folder" : "in memory");
        GameSession session = Session(onDisk ? std::optional(TempFolder()) : std::nullopt);
        ASSERT_TRUE(session.Start());
        ScenarioResult result = Play(session, R"({"steps": [
            {"store": {"Storage Cash": 400}},
            {"press": "BattleButton"},
            {"restart": true},
            {"frames": 3},
            {"dump": "after"}
        ]})");
        EXPECT_EQ(result.failedSteps, 0) << result.report.dump(2);
        EXPECT_EQ(result.report["dumps"]["after"]["stored"]["Storage Cash"], 400);
        // The click happened before the restart, so finding 1 shows that values written by the
        // game survive, not only those from a store step.
        EXPECT_EQ(session.Store().GetInt("test.clicks"), 1);
        // The quit reached the old game before it went.
        EXPECT_EQ(session.Store().GetInt("test.quits"), 1);
        // A fresh start: the frame count begins again, with the frames the restart waited for the
        // first screen to hold its controls steady (5 checks, 4 frames) before the 3 asked for.
        EXPECT_EQ(session.FramesSinceStart(), 7u);
        EXPECT_EQ(session.Store().IsPersistent(), onDisk);
    }
}

TEST_F(ScenarioTest, SameSeedSameReportOtherSeedOtherDraws) {
    // The press and the restart are included on purpose: the seed has to decide the second life of
    // the game as well as the first.
    const char* text = R"({"steps": [{"wait": 3}, {"press": "BattleButton"}, {"dump": "a"},
                                      {"restart": true}, {"wait": 2}, {"dump": "b"}]})";
    // Each run has its own session and in-memory store, both gone when the lambda returns, so
    // nothing carries over to the next. Report and draw are taken out while the session still
    // lives.
    auto run = [&](std::uint64_t seed) {
        GameSession session = Session(std::nullopt, seed);
        EXPECT_TRUE(session.Start());
        ScenarioResult result = Play(session, text);
        return std::pair(result.report, session.Store().GetInt("test.draw", -1));
    };
    auto [first, drawA] = run(11);
    auto [second, drawB] = run(11);
    auto [other, drawC] = run(12);
    // Compares the entire report, steps and both dumps, so a value that depends on real time would
    // break the equality.
    EXPECT_EQ(first, second);
    EXPECT_EQ(drawA, drawB);
    EXPECT_NE(drawA, drawC);
}

TEST(ScenarioParse, RefusesWhatIsNotAScenario) {
    // A result of 0 from rfind with start 0 means the error begins with this prefix. The parser's
    // own explanation follows it and is not pinned down.
    EXPECT_EQ(ParseScenario("{steps: []").error.rfind("not JSON: ", 0), 0u);
    EXPECT_EQ(ParseScenario("[]").error, "a scenario is an object with an array \"steps\"");
    EXPECT_EQ(ParseScenario(R"({"steps": {}})").error, "a scenario is an object with an array \"steps\"");
    // An empty list is a valid scenario that does nothing; only a missing or wrongly typed "steps"
    // is refused.
    EXPECT_TRUE(ParseScenario(R"({"steps": []})").Ok());
    ScenarioParse missing = LoadScenarioFile("/nonexistent/scenario.json");
    EXPECT_NE(missing.error.find("cannot read the scenario '/nonexistent/scenario.json'"), std::string::npos);
}

// Hostile files: nesting that would recurse through every copy, and a size that would take
// gigabytes once parsed, are refused up front with an error saying which limit.
TEST(ScenarioParse, RefusesDeepAndHugeFiles) {
    // 100000 brackets opened and closed again form valid JSON, so the depth is the only ground for
    // refusal.
    const std::string deep = R"({"steps":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    EXPECT_NE(ParseScenario(deep).error.find("nested deeper than"), std::string::npos);

    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tarnhold-huge-scenario-" + std::to_string(::getpid()) + ".json");
    {
        // The stream lives in its own block, so the file is flushed and closed before it is
        // loaded.
        std::ofstream out(file, std::ios::binary);
        out << R"({"steps":[)";
        const std::string step = R"({"frames":1},)";
        // Counts the step text alone and stops only once that exceeds the limit, so the file is
        // over it whatever the opening and closing add.
        for (std::size_t written = 0; written <= kMaxScenarioBytes; written += step.size()) out << step;
        // The last step has no comma after it, which keeps the file well-formed: the refusal can
        // come only from its size.
        out << R"({"frames":1}]})";
    }
    ScenarioParse huge = LoadScenarioFile(file.string());
    // Removed before the checks, so a failed expectation leaves no huge file behind.
    std::filesystem::remove(file);
    EXPECT_NE(huge.error.find("is more than a scenario may hold"), std::string::npos) << huge.error;
    EXPECT_TRUE(huge.steps.empty());
}

TEST(GameSessionStart, AnUnknownStartupSceneIsAClearFailure) {
    SessionConfig config;
    config.localAdvertisements = false;
    // Registers no scene at all, so the start-up name cannot be found and Start must return false
    // with that name in its error.
    config.content = {[](platform::Engine&) {}, "Nowhere"};
    GameSession session(config);
    std::string error;
    EXPECT_FALSE(session.Start(&error));
    EXPECT_EQ(error, "cannot load the start-up scene 'Nowhere'");
    EXPECT_FALSE(session.Running());
}

TEST_F(ScenarioTest, AwayStepWantsHoursWithinReachAndMovesTheWallClock) {
    GameSession session = Session();
    ASSERT_TRUE(session.Start());
    // The offset is compared with its value before the steps. The difference must be exactly 2
    // hours, which also shows that the three refused steps moved nothing.
    const auto before = platform::WallClock::Offset();
    ScenarioResult result =
        Play(session, R"({"steps": [{"away": "3"}, {"away": 1e9}, {"away": -100001}, {"away": 2}]})");
    const Json& steps = result.report["steps"];
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0]["error"], "away wants a number of hours");
    EXPECT_EQ(steps[1]["error"], "away wants a number of hours from -100000 to 100000");
    // -100001 lies one hour past the lower limit, while "3" above is refused for being a string,
    // whatever its content.
    EXPECT_EQ(steps[2]["error"], "away wants a number of hours from -100000 to 100000");
    EXPECT_TRUE(steps[3]["ok"]) << steps[3].dump();
    EXPECT_EQ(platform::WallClock::Offset() - before, std::chrono::hours(2));
    EXPECT_TRUE(session.Running());
    // The clock's offset belongs to the process and not to the session, so it would shift the time
    // for tests that run later.
    platform::WallClock::Reset();
}

}  // namespace
}  // namespace tarnhold::app

