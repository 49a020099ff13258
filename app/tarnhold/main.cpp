// tarnhold: the game. Opens the portrait window (the mouse is the finger), or runs headless for
// scenarios, the bot and screenshots. See --help.
#include "app/automation/Bot.h"
#include "app/automation/CommandLine.h"
#include "app/automation/GameSession.h"
#include "app/automation/SampleSession.h"
#include "app/automation/Scenario.h"
#include "content/Content.h"
#include "framework/core/QvDevelopment.h"
#include "leaderboard/board/QvLeaderBoard.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <thread>
#include <tuple>

namespace {

using namespace tarnhold::app;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
// The longest frame the window loop passes on: after a stall the game does not jump ahead.
constexpr float kMaxRealFrameSeconds = 0.1f;

// Taken before main runs, so that a development run can say what each stage of a launch cost.
const auto kLaunched = std::chrono::steady_clock::now();

void NoteStartUp(const char* stage, const GameSession& session) {
    if (!Quorvel::Core::IsDevelopmentRun()) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLaunched).count();
    platform::Log::Info("Start-up: {} at {:.0f} ms, frame {}", stage, ms, session.FramesSinceStart());
}

void Say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Complain(const std::string& line) {
    std::fprintf(stderr, "tarnhold: %s\n", line.c_str());
}

bool WriteScreenshot(GameSession& session, const std::string& path) {
    if (path.empty()) return true;
    // The picture is of the screen as a player takes it in: not under the overlay that covers a
    // level load, not while towers are still growing in.
    session.StepUntilSettled();
    std::string error;
    if (!session.SaveScreenshot(path, &error)) {
        Complain(error);
        return false;
    }
    NoteStartUp("screenshot written", session);
    return true;
}

int RunScript(GameSession& session, const Options& options) {
    ScenarioParse scenario = LoadScenarioFile(options.script);
    if (!scenario.Ok()) {
        Complain(scenario.error);
        return kExitFailed;
    }
    // Scenarios begin where a player begins: on the first screen that offers a control.
    if (!session.StepUntilInteractive()) Complain("the game offered no control to press; the scenario starts anyway");
    NoteStartUp("first interactive frame", session);
    ScenarioResult result = RunScenario(session, scenario.steps);
    bool ok = result.failedSteps == 0;
    if (session.Running() && !WriteScreenshot(session, options.screenshot)) ok = false;
    if (!options.report.empty()) {
        std::string error;
        if (!WriteJsonFile(options.report, result.report, &error)) {
            Complain(error);
            ok = false;
        }
    }
    if (result.failedSteps > 0) Complain(std::to_string(result.failedSteps) + " scenario step(s) failed");
    return ok ? kExitOk : kExitFailed;
}

int RunBot(GameSession& session, const Options& options) {
    BotConfig config;
    config.levels = options.levels.value_or(options.headless ? Options::kDefaultHeadlessLevels
                                                             : std::numeric_limits<int>::max());
    config.seed = options.seed.value_or(1);
    config.loseEvery = options.autoplayLoseEvery;
    config.print = Say;
    Bot bot(session, config);
    bool ok = bot.Run();
    if (session.CloseRequested()) return kExitOk;  // the player closed the window: not a failure
    if (!ok) {
        Complain("bot stopped: " + bot.Failure());
        return kExitFailed;
    }
    // The last level's result has just been taken: show the next level's screen, not the
    // transition overlay that covers its load.
    if (!options.screenshot.empty()) session.StepUntilInteractive();
    if (session.Running() && !WriteScreenshot(session, options.screenshot)) return kExitFailed;
    return kExitOk;
}

// Fills the configured leaderboard with the framework's fake players, each under a device identity
// of its own, and stops. Bounded: a service that stops answering fails each upload within 5 s.
int RunFakeLeaderboard(GameSession& session, const Options& options) {
    using Quorvel::Systems::Leaderboard::QvLeaderBoard;
    // The leaderboard lives in the gameplay scene, which the start-up scene loads first.
    session.StepUntilInteractive();
    QvLeaderBoard* board = session.Engine().FindObjectOfType<QvLeaderBoard>(/*includeInactive=*/true);
    if (!board || session.LeaderboardUrl().empty()) {
        Complain("there is no leaderboard to fill");
        return kExitFailed;
    }
    board->GetGameObject().SetActive(true);
    board->UploadFakeData(options.fakeLeaderboard->first, options.fakeLeaderboard->second);
    constexpr int kMaxFrames = 60 * 60 * 10;  // ten minutes of frames: 97 uploads take seconds
    for (int frame = 0; frame < kMaxFrames && board->IsUploadingFakeData(); ++frame) {
        session.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (board->IsUploadingFakeData()) {
        Complain("the fake entries were not all uploaded in time");
        return kExitFailed;
    }
    Say("uploaded the fake leaderboard to " + session.LeaderboardUrl());
    return kExitOk;
}

int RunInteractive(GameSession& session, const Options& options) {
    bool screenshotTaken = options.screenshot.empty();
    bool interactiveNoted = false;
    int status = kExitOk;
    if (session.Window()->Mode() != platform::DisplayMode::Windowed) {
        // Headless with nothing to play: get to the first frame a player could act on.
        session.StepUntilInteractive();
        NoteStartUp("first interactive frame", session);
        return WriteScreenshot(session, options.screenshot) ? kExitOk : kExitFailed;
    }
    auto last = std::chrono::steady_clock::now();
    while (session.PumpWindowEvents(/*feedInput=*/true)) {
        auto now = std::chrono::steady_clock::now();
        float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        session.StepRealFrame(seconds > kMaxRealFrameSeconds ? kMaxRealFrameSeconds : seconds);
        if (!interactiveNoted && session.IsInteractive()) {
            interactiveNoted = true;
            NoteStartUp("first interactive frame", session);
        }
        if (!screenshotTaken && session.IsInteractive() && session.IsSettled()) {
            screenshotTaken = true;
            if (!WriteScreenshot(session, options.screenshot)) status = kExitFailed;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::span<const char* const> args(const_cast<const char* const*>(argv) + 1,
                                      argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.Ok()) {
        Complain(parsed.error);
        std::fprintf(stderr, "Run 'tarnhold --help' for the options.\n");
        return kUsageExitCode;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return kExitOk;
    }

    Quorvel::Core::SetDevelopmentRun(options.dev);

    SessionConfig config;
    if (options.headless || options.fakeLeaderboard) {
        // No window and no sound; a screenshot still needs pixels, drawn offscreen.
        bool draws = !options.screenshot.empty();
        if (!draws && !options.script.empty()) {
            // A scenario's screenshot steps need pixels too; an unreadable scenario is reported
            // when it is played.
            ScenarioParse scenario = LoadScenarioFile(options.script);
            draws = scenario.Ok() && TakesScreenshots(scenario.steps);
        }
        config.display = draws ? platform::DisplayMode::Offscreen : platform::DisplayMode::Headless;
    } else {
        config.display = platform::DisplayMode::Windowed;
        config.sound = true;
    }
    config.dataFolder = platform::DataFolder::Resolve(options.dataDir);
    // Two games on one save would overwrite each other's layout; the second one leaves.
    platform::DataFolderLock folderLock;
    std::string lockError;
    if (platform::DataFolderLock::Acquire(*config.dataFolder, folderLock, &lockError) ==
        platform::DataFolderLock::Outcome::HeldElsewhere) {
        Complain(lockError);
        return kExitFailed;
    }
    config.seed = options.seed;
    if (options.size) std::tie(config.width, config.height) = *options.size;
    config.quality = options.quality;
    config.diagnostics = options.diagnostics;
    config.content = options.game == GameChoice::Sample ? SampleGameContent()
                                                        : GameContent{tarnhold::content::RegisterGame, tarnhold::content::kStartupScene};
    config.leaderboard = options.noLeaderboard            ? LeaderboardMode::Off
                         : options.leaderboardUrl.empty() ? LeaderboardMode::Embedded
                                                          : LeaderboardMode::Remote;
    config.leaderboardUrl = options.leaderboardUrl;

    GameSession session(config);
    std::string error;
    if (!session.Start(&error)) {
        Complain(error);
        if (config.display == platform::DisplayMode::Windowed)
            std::fprintf(stderr, "No display to open the window on? Try --headless (with --autoplay or --script).\n");
        return kExitFailed;
    }

    NoteStartUp("start-up scene loaded", session);
    int status = kExitOk;
    if (options.fakeLeaderboard) {
        status = RunFakeLeaderboard(session, options);
    } else if (!options.script.empty()) {
        status = RunScript(session, options);
    } else if (options.autoplay) {
        status = RunBot(session, options);
    } else {
        status = RunInteractive(session, options);
    }
    if (session.QuitByGame()) {
        Complain("the game stopped because it cannot go on; the log says why");
        status = kExitFailed;
    }
    // The application's quit: OnApplicationQuit reaches every component before the engine goes.
    session.Stop();
    return status;
}
