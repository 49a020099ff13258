// The framework's sample game end to end, from a fresh data folder: its first screens in a session
// of its own, and a player's journey through the program as `tarnhold --game sample --headless
// --script s.json` plays it, checked on the scenario's report and on the leaderboard's own file.
#include "ProgramRun.h"

#include "app/automation/GameSession.h"
#include "app/automation/SampleSession.h"
#include "app/automation/StateDump.h"
#include "content/Leaderboard.h"
#include "framework/events/QvLevelStateEvent.h"
#include "kit/flow/QvLoading.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"
#include "sample/SampleGame.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarnhold::e2e {
namespace {

using app::Json;

std::filesystem::path FreshFolder(const std::string& name) {
    // Other checkouts run the same tests on this machine at the same time: the process id keeps
    // their folders apart.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnhold-e2e-sample-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A first start: the splash, then the framework's loading scene with its bar, then the first
// level's home screen, in that order and nothing else in between.
TEST(SampleGame, StartsWithTheSplashThenTheLoadingBarThenTheHomeScreen) {
    const std::filesystem::path folder = FreshFolder("start");
    app::SessionConfig config;
    config.dataFolder = folder / "data";
    config.seed = 3;
    config.content = app::SampleGameContent();
    config.leaderboard = app::LeaderboardMode::Embedded;  // as the program runs it
    app::GameSession session(config);
    std::string error;
    ASSERT_TRUE(session.Start(&error)) << error;

    std::vector<std::string> scenes;
    std::vector<float> bar;
    // As the scenario runner waits: the offer has to hold for a few frames, since a level shows its
    // controls for a frame before its flow covers them.
    int steady = 0;
    for (int frame = 0; frame < 60 * 20 && steady < 5; ++frame) {
        const Json state = app::DumpSampleState(session.Engine());
        const std::string scene = state["scene"].get<std::string>();
        if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
        if (const auto* loading = session.Engine().FindObjectOfType<Quorvel::Flow::QvLoading>())
            bar.push_back(loading->slider->GetFillAmount());
        session.StepFrame();
        steady = session.IsInteractive() ? steady + 1 : 0;
    }
    ASSERT_EQ(steady, 5) << "the home screen never offered a control";
    const Json home = app::DumpSampleState(session.Engine());
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Loading", "Level 1"}));
    ASSERT_FALSE(bar.empty());
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar never goes back";
    EXPECT_LT(bar.front(), 0.1f);
    // The level replaces the loading scene in the frame the bar reaches 0.99: the frame before,
    // the bar was all but full.
    EXPECT_GT(bar.back(), 0.95f) << "the level is shown only once the bar is full";

    EXPECT_TRUE(home["panels"]["homePanel"]);
    for (const char* control : {"PlayButton", "SelectCharacterButton", "LeaderboardButton"})
        EXPECT_TRUE(home["controls"][control]["interactable"]) << control;
    EXPECT_EQ(home["framework"]["LevelState"], static_cast<int>(Quorvel::Events::QvLevelState::Load))
        << "the level waits on its home screen";
    session.Stop();
    std::filesystem::remove_all(folder);
}

// The level's lane from side to side, its two turrets included, on a 9:16 and on a taller 9:19.5
// phone: a taller screen shows more of the lane's length, never less of its width.
class SampleScreenShape : public ::testing::TestWithParam<int> {};

TEST_P(SampleScreenShape, TheLevelShowsBothTurretsWhole) {
    const std::filesystem::path folder = FreshFolder("shape" + std::to_string(GetParam()));
    app::SessionConfig config;
    config.dataFolder = folder / "data";
    config.content = app::SampleGameContent();
    config.leaderboard = app::LeaderboardMode::Off;
    config.width = 540;
    config.height = GetParam();
    app::GameSession session(config);
    std::string error;
    ASSERT_TRUE(session.Start(&error)) << error;
    ASSERT_TRUE(session.StepUntilInteractive()) << "the home screen never offered a control";
    session.StepFrames(2);
    const platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (const char* name : {"Turret 1", "Turret 2"}) {
        const platform::GameObject* turret = app::FindNamedObject(session.Engine(), name);
        ASSERT_NE(turret, nullptr) << name;
        // The turret's round base, 0.55 in radius and 0.7 tall: its rim at the ground and at the top.
        for (int step = 0; step < 8; ++step) {
            const float angle = glm::two_pi<float>() * static_cast<float>(step) / 8.0f;
            for (float height : {0.0f, 0.7f}) {
                const glm::vec3 rim{std::cos(angle) * 0.55f, height, std::sin(angle) * 0.55f};
                const glm::vec3 at = camera->WorldToScreenPoint(turret->GetTransform().TransformPoint(rim));
                EXPECT_GE(at.x, 0.0f) << name << " leaves the screen on the left at 540x" << GetParam();
                EXPECT_LE(at.x, 540.0f) << name << " leaves the screen on the right at 540x" << GetParam();
            }
        }
    }
    session.Stop();
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Phones, SampleScreenShape, ::testing::Values(960, 1170),
                         [](const ::testing::TestParamInfo<int>& info) { return "540x" + std::to_string(info.param); });

// The program plays `steps` on a fresh data folder; the report says what each step did.
ProgramRun PlayScenario(const std::filesystem::path& folder, const Json& steps) {
    const std::filesystem::path script = folder / "s.json";
    const std::filesystem::path report = folder / "report.json";
    std::ofstream(script) << Json{{"steps", steps}}.dump();
    ProgramRun run;
    const std::string command = std::string("'") + TARNHOLD_PROGRAM + "' --game sample --headless --seed 5 --data-dir '" +
                                (folder / "data").string() + "' --script '" + script.string() + "' --report '" +
                                report.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    run.report = Json::parse(text.str(), nullptr, false);
    return run;
}

// A champion bought with points on the home screen is the player's at once, and Play shows it on
// the versus screen against the level's opponent; then the level is under way, the screens gone.
TEST(SampleGame, ABoughtChampionFacesTheLevelsOpponentThenTheLevelBegins) {
    const std::filesystem::path folder = FreshFolder("play");
    const Json steps = Json::parse(R"([
        {"store": {"QvPoints": 25}},
        {"press": "Character:2"},
        {"dump": "locked"},
        {"press": "CharacterBuyButton"},
        {"dump": "bought"},
        {"press": "PlayButton"},
        {"wait": 1},
        {"dump": "versus"},
        {"wait": 4},
        {"dump": "play"}
    ])");
    const ProgramRun run = PlayScenario(folder, steps);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.report.dump(2);
    const Json& dumps = run.report["dumps"];

    EXPECT_EQ(dumps["locked"]["scene"], "Level 1");
    EXPECT_TRUE(dumps["locked"]["panels"]["homePanel"]);
    // A locked champion offers its price instead of the choice.
    EXPECT_TRUE(dumps["locked"]["controls"]["CharacterBuyButton"]["visible"]);
    EXPECT_FALSE(dumps["locked"]["controls"]["SelectCharacterButton"]["visible"]);
    EXPECT_EQ(dumps["bought"]["framework"]["Points"], 5) << "the price, 20 points, is paid";
    EXPECT_FALSE(dumps["bought"]["controls"]["CharacterBuyButton"]["visible"]);
    EXPECT_TRUE(dumps["bought"]["controls"]["SelectCharacterButton"]["visible"]);

    EXPECT_TRUE(dumps["versus"]["panels"]["versusScreen"]);
    EXPECT_EQ(dumps["versus"]["versus"], (Json{{"player", 2}, {"opponent", 1}}));
    EXPECT_FALSE(dumps["play"]["panels"]["versusScreen"]);
    EXPECT_FALSE(dumps["play"]["panels"]["homePanel"]);
    EXPECT_EQ(dumps["play"]["framework"]["LevelState"], static_cast<int>(Quorvel::Events::QvLevelState::Progress));
    EXPECT_FALSE(dumps["play"]["controls"]["PlayButton"]["visible"]);
    std::filesystem::remove_all(folder);
}

// The first level's tutorial, as a player follows it: tap the target the hint points at, Next,
// swipe up to throw a ball at it, Next. The first target stands at its gate until the lesson ends.
Json TutorialSteps() {
    return Json::parse(R"([
        {"wait": 5},
        {"dump": "lesson"},
        {"tap": {"x": 270, "y": 260}},
        {"wait": 0.2},
        {"dump": "tapped"},
        {"press": "TutorialNextButton"},
        {"wait": 0.3},
        {"swipe": {"from": [270, 900], "to": [270, 760], "seconds": 0.15}},
        {"wait": 0.5},
        {"dump": "thrown"},
        {"press": "TutorialNextButton"},
        {"dump": "lessonOver"}
    ])");
}

Json Concatenated(std::initializer_list<Json> parts) {
    Json steps = Json::array();
    for (const Json& part : parts)
        for (const Json& step : part) steps.push_back(step);
    return steps;
}

// A player's first run: the first level played with the free champion after its tutorial and
// lost, tried again without the home screen, lost again, and Home.
TEST(SampleGame, TheTutorialThenALostLevelTriedAgainThenHome) {
    const std::filesystem::path folder = FreshFolder("lost");
    const Json steps = Concatenated({Json::parse(R"([
        {"press": "SelectCharacterButton"},
        {"wait": 1},
        {"dump": "versus"}
    ])"), TutorialSteps(), Json::parse(R"([
        {"wait": 40},
        {"dump": "lost"},
        {"press": "RestartButton"},
        {"wait": 8},
        {"dump": "again"}
    ])"), TutorialSteps(), Json::parse(R"([
        {"wait": 40},
        {"press": "HomeButton"},
        {"wait": 4},
        {"dump": "home"}
    ])")});
    const ProgramRun run = PlayScenario(folder, steps);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.report.dump(2);
    const Json& dumps = run.report["dumps"];

    EXPECT_EQ(dumps["versus"]["versus"], (Json{{"player", 1}, {"opponent", 1}}));

    // The lesson: one hint per step, the target selected by the tap and hit by the throw.
    EXPECT_TRUE(dumps["lesson"]["controls"]["TutorialNextButton"]["visible"]);
    ASSERT_EQ(dumps["lesson"]["targets"].size(), 1u) << "the first target waits for the lesson";
    EXPECT_FALSE(dumps["lesson"]["targets"][0]["selected"]);
    EXPECT_TRUE(dumps["tapped"]["targets"][0]["selected"]);
    EXPECT_LT(dumps["thrown"]["targets"][0]["health"].get<float>(), dumps["lesson"]["targets"][0]["health"].get<float>());
    EXPECT_FALSE(dumps["lessonOver"]["controls"]["TutorialNextButton"]["visible"]);

    const Json& lost = dumps["lost"];
    EXPECT_TRUE(lost["panels"]["levelFailedPanel"]);
    EXPECT_EQ(lost["framework"]["LevelState"], static_cast<int>(Quorvel::Events::QvLevelState::End));
    EXPECT_EQ(lost["framework"]["WinCount"], 0);
    EXPECT_EQ(lost["framework"]["Points"], 0);
    EXPECT_TRUE(lost["controls"]["RestartButton"]["interactable"]);
    EXPECT_TRUE(lost["controls"]["HomeButton"]["interactable"]);
    EXPECT_FALSE(lost["controls"]["NextButton"]["visible"]) << "a lost level does not go on";

    const Json& again = dumps["again"];
    EXPECT_EQ(again["scene"], "Level 1");
    EXPECT_FALSE(again["panels"]["levelFailedPanel"]);
    EXPECT_FALSE(again["panels"]["homePanel"]) << "the home screen is passed for the rest of the run";
    EXPECT_EQ(again["framework"]["LevelState"], static_cast<int>(Quorvel::Events::QvLevelState::Progress));
    EXPECT_EQ(again["framework"]["CurrentLevel"], 1);

    // Home after the second loss: the same level, on its home screen again.
    const Json& home = dumps["home"];
    EXPECT_EQ(home["scene"], "Level 1");
    EXPECT_TRUE(home["panels"]["homePanel"]);
    EXPECT_TRUE(home["controls"]["PlayButton"]["interactable"]);
    EXPECT_EQ(home["framework"]["LevelState"], static_cast<int>(Quorvel::Events::QvLevelState::Load));
    std::filesystem::remove_all(folder);
}

// A profile made from the leaderboard, the first level won by throwing balls, and Next: the win
// counts once (1 win, 10 points), its upload reaches the game's own leaderboard service, and the
// second level starts at once with its own opponent.
TEST(SampleGame, AWonLevelCountsUploadsAndGoesOnToTheNextLevel) {
    const std::filesystem::path folder = FreshFolder("won");
    Json throws = Json::array();
    for (int i = 0; i < 30; ++i) {
        throws.push_back({{"swipe", {{"from", {270, 900}}, {"to", {270, 760}}, {"seconds", 0.15}}}});
        throws.push_back({{"wait", 1.2}});
    }
    const Json steps = Concatenated({Json::parse(R"([
        {"press": "LeaderboardButton"},
        {"wait": 0.5},
        {"dump": "board"},
        {"type": {"control": "UsernameInput", "text": "Mia"}},
        {"press": "FemaleButton"},
        {"press": "SubmitButton"},
        {"wait": 1},
        {"dump": "profiled"},
        {"press": "LeaderboardCloseButton"},
        {"wait": 0.5},
        {"press": "PlayButton"}
    ])"), TutorialSteps(), throws, Json::parse(R"([
        {"wait": 1},
        {"dump": "won"},
        {"press": "NextButton"},
        {"wait": 3},
        {"dump": "versus"},
        {"wait": 4},
        {"dump": "next"}
    ])")});
    const ProgramRun run = PlayScenario(folder, steps);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.report.dump(2);
    const Json& dumps = run.report["dumps"];

    EXPECT_TRUE(dumps["board"]["panels"]["leaderboardPanel"]);
    EXPECT_TRUE(dumps["board"]["panels"]["profilePanel"]) << "a player without a profile is asked for one";
    EXPECT_FALSE(dumps["profiled"]["panels"]["profilePanel"]);
    EXPECT_TRUE(dumps["profiled"]["panels"]["leaderboardPanel"]);

    const Json& won = dumps["won"];
    EXPECT_TRUE(won["panels"]["levelCompletePanel"]);
    EXPECT_EQ(won["framework"]["WinCount"], 1);
    EXPECT_EQ(won["framework"]["Points"], 10);
    EXPECT_EQ(won["targets"].size(), 0u);
    for (const char* control : {"NextButton", "RestartButton", "HomeButton"})
        EXPECT_TRUE(won["controls"][control]["interactable"]) << control;

    EXPECT_EQ(dumps["versus"]["scene"], "Level 2");
    EXPECT_EQ(dumps["versus"]["versus"]["opponent"], 2);
    const Json& next = dumps["next"];
    EXPECT_EQ(next["framework"]["CurrentLevel"], 2);
    EXPECT_EQ(next["framework"]["LevelNumber"], 2);
    EXPECT_EQ(next["framework"]["WinCount"], 1) << "a win counts once";
    EXPECT_EQ(next["framework"]["LevelState"], static_cast<int>(Quorvel::Events::QvLevelState::Progress));
    EXPECT_FALSE(next["panels"]["homePanel"]);

    // The embedded service kept the upload in the data folder: the profile's name (its creation
    // time's digits follow it) with the win count as the score, under the sample's own key.
    leaderboard::SqliteLeaderboardStore store(folder / "data" / leaderboard::SqliteLeaderboardStore::kFileName);
    const std::vector<leaderboard::Entry> entries = store.Top(sample::kLeaderboardPublicKey, false, 10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].username.starts_with("Mia")) << entries[0].username;
    EXPECT_EQ(entries[0].score, 1);
    EXPECT_TRUE(store.Top(content::kLeaderboardPublicKey, false, 10).empty()) << "the sample does not upload to the game's leaderboard";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarnhold::e2e
