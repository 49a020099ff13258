// Heap allocations in a steady battle frame of the shipped game, headless: a new player's first
// level, towers bought as the tutorial asks, the battle started and run past its first second,
// then every frame counted. Goal: 0 allocations per frame.
#include "app/automation/GameDriver.h"
#include "app/automation/GameSession.h"
#include "app/automation/StateDump.h"
#include "content/Content.h"
#include "platform/log/Log.h"
#include "platform/core/GameObject.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tarnhold::app;

constexpr int kSettleFrames = 6;
// Past the battle's first second: units have spawned, pools and caches have grown to size.
constexpr int kWarmUpFrames = 90;

bool Shown(const GameSession& session, std::string_view name) {
    const platform::GameObject* object = FindNamedObject(session.Engine(), name);
    return object && object->IsActiveInHierarchy();
}

bool BattleDecided(const GameSession& session) {
    return Shown(session, "levelCompletePanel") || Shown(session, "levelCompletePanelWithRewardSys") ||
           Shown(session, "levelFailedPanel");
}

// From a fresh save to a battle running past its first second; empty when it got there.
std::string StartBattle(GameSession& session) {
    std::string error;
    if (!session.Start(&error)) return error;
    if (!session.StepUntilInteractive()) return "the game offered no control to press";
    GameDriver driver(session);
    // The first level's tutorial asks for agent towers; buy what the purse covers.
    for (int bought = 0; bought < 4; ++bought) {
        if (!driver.PressWhenReady("AgentTowerButton", 2.0f).ok) break;
        session.StepFrames(kSettleFrames);
    }
    if (StepOutcome outcome = driver.PressWhenReady("BattleButton", 10.0f); !outcome.ok) return "battle: " + outcome.error;
    session.StepFrames(kWarmUpFrames);
    if (BattleDecided(session)) return "the battle was decided within its first second";
    return {};
}

// One iteration: one frame of the running battle.
void BM_BattleFrameAllocations(benchmark::State& state) {
    platform::Log::SetEnabled(false);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarnhold-bench-battle-frame";
    std::filesystem::remove_all(folder);
    {
        SessionConfig config;
        config.display = platform::DisplayMode::Headless;
        config.dataFolder = folder;
        config.seed = 7;
        config.content = {tarnhold::content::RegisterGame, tarnhold::content::kStartupScene};
        GameSession session(config);
        if (std::string error = StartBattle(session); !error.empty()) {
            state.SkipWithError(error.c_str());
        } else {
            std::vector<std::uint64_t> perFrame;
            perFrame.reserve(static_cast<std::size_t>(state.max_iterations));
            const std::uint64_t before = bench_support::AllocationCount();
            for (auto _ : state) {
                const std::uint64_t start = bench_support::AllocationCount();
                session.StepFrame();
                perFrame.push_back(bench_support::AllocationCount() - start);
            }
            const std::uint64_t total = bench_support::AllocationCount() - before;
            if (BattleDecided(session)) state.SkipWithError("the battle was decided before the measured frames ended");
            std::sort(perFrame.begin(), perFrame.end());
            state.counters["allocations"] =
                benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
            if (!perFrame.empty()) {
                state.counters["allocations_median"] = static_cast<double>(perFrame[perFrame.size() / 2]);
                state.counters["allocations_max"] = static_cast<double>(perFrame.back());
                state.counters["frames_without"] =
                    static_cast<double>(std::count(perFrame.begin(), perFrame.end(), std::uint64_t{0}));
            }
        }
        session.Stop();
    }
    platform::Log::SetEnabled(true);
    std::filesystem::remove_all(folder);
}
// Two seconds of battle: the first level lasts well beyond that.
BENCHMARK(BM_BattleFrameAllocations)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace
