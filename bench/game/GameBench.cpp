// Whole-game figures: battles the bot decides per wall-clock second headless, and the time from a
// cold start of a session inside this process (engine, services, content, start-up scene) to the
// first frame a player can act on, headless and drawn offscreen: the part of a launch that is the
// game's own (BM_StartToInteractive times whole launches of the program).
#include "app/automation/Bot.h"
#include "app/automation/GameSession.h"
#include "content/Content.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace tarnhold::app;

tarnhold::app::SessionConfig Config(platform::DisplayMode display, const std::filesystem::path& folder) {
    SessionConfig config;
    config.display = display;
    config.dataFolder = folder;
    config.seed = 7;
    config.content = {tarnhold::content::RegisterGame, tarnhold::content::kStartupScene};
    return config;
}

std::filesystem::path FreshFolder(const char* name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

// One iteration: the bot plays one level to its result panel and takes it. The save carries on
// from iteration to iteration, so the figure covers the early levels a new player meets.
void BM_BotBattlesHeadless(benchmark::State& state) {
    platform::Log::SetEnabled(false);
    std::filesystem::path folder = FreshFolder("tarnhold-bench-bot");
    GameSession session(Config(platform::DisplayMode::Headless, folder));
    std::string error;
    if (!session.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::uint64_t frames = 0;
    for (auto _ : state) {
        BotConfig config;
        config.levels = 1;
        Bot bot(session, config);
        std::uint64_t before = session.FramesSinceStart();
        if (!bot.Run()) {
            state.SkipWithError(("bot stopped: " + bot.Failure()).c_str());
            break;
        }
        frames += session.FramesSinceStart() - before;
    }
    state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_battle"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    session.Stop();
    platform::Log::SetEnabled(true);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BotBattlesHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);

// One iteration: a cold start on a fresh save until the first interactive frame, then quit.
void BM_SessionStartToInteractive(benchmark::State& state) {
    const auto display = static_cast<platform::DisplayMode>(state.range(0));
    platform::Log::SetEnabled(false);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        std::filesystem::path folder = FreshFolder("tarnhold-bench-start");
        GameSession session(Config(display, folder));
        std::string error;
        if (!session.Start(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (!session.StepUntilInteractive()) {
            state.SkipWithError("the game offered no control to press");
            break;
        }
        // Offscreen frames are drawn only when read: draw the interactive one, as a screenshot would.
        if (session.Renderer().DrawsPixels()) session.Renderer().Render();
        frames += session.FramesSinceStart();
        state.PauseTiming();
        session.Stop();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    platform::Log::SetEnabled(true);
}
BENCHMARK(BM_SessionStartToInteractive)
    ->Arg(static_cast<int>(platform::DisplayMode::Headless))
    ->Arg(static_cast<int>(platform::DisplayMode::Offscreen))
    ->ArgNames({"display"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
