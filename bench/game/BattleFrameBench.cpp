// Heap allocations in a steady battle frame of the shipped game: a new player's first level, towers
// bought as the tutorial asks, the battle started and run past its first second, then every frame
// counted. Goal: 0 allocations per frame.
//
//   BM_BattleFrameAllocations/headless    the null renderer, as tests and scripted runs play
//   BM_BattleFrameAllocations/offscreen   every frame drawn on the GL context, as a window would
//
// Counters per frame: "allocations" (mean), "allocations_median", "allocations_max",
// "frames_without" (frames that allocated nothing, of all measured), and "allocations_renderer",
// the allocations made by the renderer's own code (platform/render), told apart by the call stack,
// and "allocations_driver", those of the GL driver's shader compiler (offscreen on the software
// rasteriser, which compiles a variant the first time a new draw state comes up), and
// "pool_carved", blocks the engine's object pool cut from fresh memory instead of reusing a freed
// one (objects and the containers they keep come from the pool, which the counter above does not
// see; a unit spawned where one died should carve none).
// With TARNHOLD_ALLOCATION_STACKS=<n> in the environment the n most frequent call stacks of the
// measured frames are written to the error stream, to find where a frame allocates.
#include "app/automation/GameDriver.h"
#include "app/automation/GameSession.h"
#include "app/automation/StateDump.h"
#include "content/Content.h"
#include "platform/log/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectHeap.h"
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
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
    // Offscreen frames are otherwise drawn only when read: draw each, as the window does, from the
    // start, so that the shaders and the driver's caches are warm before the measured frames.
    if (session.Renderer().DrawsPixels()) session.Renderer().SetRenderEachFrame(true);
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

// The function a stack frame names, without its template arguments, parameters or return type:
// "std::vector::_M_realloc_insert", "platform::RenderSystem::Render".
std::string QualifiedName(std::string_view frame) {
    std::string plain;
    int depth = 0;
    for (char c : frame) {
        if (c == '<') ++depth;
        else if (c == '>') depth = std::max(0, depth - 1);
        else if (depth == 0) {
            if (c == '(') break;
            plain += c;
        }
    }
    if (std::size_t space = plain.rfind(' '); space != std::string::npos) plain.erase(0, space + 1);
    return plain;
}

// The first frame of the program's own code: the standard and support libraries only carry out
// what it asked for.
std::string OwnerOf(const bench_support::AllocationSite& site) {
    constexpr std::array<std::string_view, 6> kLibraries = {"std::", "__gnu_cxx::", "nlohmann::", "fmt::", "spdlog::",
                                                            "operator"};
    for (const std::string& frame : site.frames) {
        const std::string name = QualifiedName(frame);
        if (name.empty() || name == "?") continue;
        if (std::none_of(kLibraries.begin(), kLibraries.end(), [&](std::string_view l) { return name.starts_with(l); }))
            return name;
    }
    return "?";
}

bool IsDrivers(const std::string& owner) { return owner.starts_with("llvm::") || owner.starts_with("LLVM"); }

bool IsRenderers(const std::string& owner) {
    // The classes of platform/render.
    constexpr std::array<std::string_view, 20> kRenderClasses = {
        "Camera",         "GlBackend",   "Light",        "Material",   "MaterialPropertyBlock", "Mesh",   "MeshRenderer",
        "NullRenderBackend", "Outline", "ParticleSystem", "Primitives", "PropertySet", "RenderBackend", "RenderRegistry",
        "RenderSystem",   "Renderer",    "TrailRenderer", "Shader",    "RenderFrame",  "UiDrawList"};
    return std::any_of(kRenderClasses.begin(), kRenderClasses.end(), [&](std::string_view c) {
        const std::string prefix = "platform::" + std::string(c) + "::";
        return owner.starts_with(prefix);
    });
}

void PrintStacks(const std::vector<bench_support::AllocationSite>& sites, std::size_t shown, double frames,
                 const char* variant) {
    std::fprintf(stderr, "Allocation stacks of the measured frames (%s), per frame:\n", variant);
    for (std::size_t i = 0; i < std::min(shown, sites.size()); ++i) {
        const auto& site = sites[i];
        std::fprintf(stderr, "%8.2f  %s\n", static_cast<double>(site.count) / frames, OwnerOf(site).c_str());
        for (std::size_t f = 0; f < std::min<std::size_t>(site.frames.size(), 12); ++f)
            std::fprintf(stderr, "            %s\n", site.frames[f].substr(0, 160).c_str());
    }
}

// One iteration: one frame of the running battle.
void BM_BattleFrameAllocations(benchmark::State& state, platform::DisplayMode display) {
    platform::Log::SetEnabled(false);
    const char* stacksWanted = std::getenv("TARNHOLD_ALLOCATION_STACKS");
    const std::size_t stacksShown = stacksWanted ? std::strtoul(stacksWanted, nullptr, 10) : 0;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarnhold-bench-battle-frame";
    std::filesystem::remove_all(folder);
    {
        SessionConfig config;
        config.display = display;
        config.dataFolder = folder;
        config.seed = 7;
        config.content = {tarnhold::content::RegisterGame, tarnhold::content::kStartupScene};
        GameSession session(config);
        if (std::string error = StartBattle(session); !error.empty()) {
            state.SkipWithError(error.c_str());
        } else {
            std::vector<std::uint64_t> perFrame;
            perFrame.reserve(static_cast<std::size_t>(state.max_iterations));
            bench_support::RecordStacks(true);
            const std::uint64_t before = bench_support::AllocationCount();
            const std::size_t carvedBefore = platform::object_heap::CarvedBlocks();
            for (auto _ : state) {
                const std::uint64_t start = bench_support::AllocationCount();
                session.StepFrame();
                perFrame.push_back(bench_support::AllocationCount() - start);
            }
            const std::uint64_t total = bench_support::AllocationCount() - before;
            const std::size_t carved = platform::object_heap::CarvedBlocks() - carvedBefore;
            bench_support::RecordStacks(false);
            const std::vector<bench_support::AllocationSite> sites = bench_support::TakeRecordedStacks();
            std::uint64_t renderers = 0;
            std::uint64_t drivers = 0;
            for (const auto& site : sites) {
                const std::string owner = OwnerOf(site);
                if (IsRenderers(owner)) renderers += site.count;
                if (IsDrivers(owner)) drivers += site.count;
            }
            const double frames = static_cast<double>(std::max<std::size_t>(perFrame.size(), 1));
            state.counters["allocations_renderer"] = static_cast<double>(renderers) / frames;
            state.counters["allocations_driver"] = static_cast<double>(drivers) / frames;
            state.counters["pool_carved"] = static_cast<double>(carved) / frames;
            if (bench_support::DroppedStacks() > 0) state.SkipWithError("more allocations than the stack record holds");
            if (stacksShown > 0) PrintStacks(sites, stacksShown, frames, display == platform::DisplayMode::Headless ? "headless" : "offscreen");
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
BENCHMARK_CAPTURE(BM_BattleFrameAllocations, headless, platform::DisplayMode::Headless)
    ->Iterations(120)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleFrameAllocations, offscreen, platform::DisplayMode::Offscreen)
    ->Iterations(120)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
