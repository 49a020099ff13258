// One rendered frame of a battle as the player sees it, at each quality profile. The game runs as
// the program runs it (offscreen at 540x960 on the software rasteriser here), with its scenes, and
// the quality chosen the way a player chooses it (the stored setting --quality writes); then N
// units built from the game's own templates, half per side with their side's textures, stand over
// the field between the two bases.
//
// Between two measured frames the battle moves on by one step (not timed), so units walk and
// animate as in play. Counters: "draw_calls" must be the same at 300 and 3000 units; "triangles"
// are what the profile's mesh detail hands the rasteriser (its set-up runs on one thread, so at
// thousands of units they decide the frame); "build_ms" is
// the processor time the renderer spends gathering, culling, batching and sorting the scene, apart
// from rasterisation; "overlay_ms" the interface's draw list, built by its own system while the
// renderer waits; "allocations" the heap allocations of one Render() (interface included);
// "cpu_ms" the processor time of all the program's threads in one frame (the software rasteriser's
// workers included), steadier than the wall time on a shared machine; the time itself is the whole
// frame, drawn to the last pixel (glFinish).
//
//   BM_BattleFrame/<Low|Medium|High>/<units>

#include "app/automation/GameSession.h"
#include "battlefield/EnemyBase.h"
#include "battlefield/PlayerBase.h"
#include "content/Content.h"
#include "content/Templates.h"
#include "device/GraphicalSettings.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "units/Agent.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

namespace {

using namespace tarnhold;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr std::array<const char*, 3> kQuality = {"low", "medium", "high"};
constexpr std::array<const char*, 3> kUnitTemplates = {content::kSoldierTemplate, content::kArcherTemplate,
                                                       content::kDinoTemplate};
// The part of the field between the bases' front rows that the camera shows, metres.
constexpr float kHalfWidth = 7.0f;
constexpr float kHalfDepth = 4.5f;

// Units in a grid over the field, the player's in the near half, facing the other side.
bool PlaceUnits(int units) {
    GameManager* gm = GameManager::Instance().Get();
    Base* player = gm ? static_cast<Base*>(gm->PlayerBase().Get()) : nullptr;
    Base* enemy = gm ? static_cast<Base*>(gm->EnemyBase().Get()) : nullptr;
    if (!player || !enemy) return false;
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(units) * kHalfWidth / kHalfDepth))));
    const int rows = (units + columns - 1) / columns;
    for (int i = 0; i < units; ++i) {
        const int column = i % columns, row = i / columns;
        const bool enemySide = row * 2 >= rows;
        const glm::vec3 at{-kHalfWidth + (column + 0.5f) * 2.0f * kHalfWidth / columns, 0.0f,
                           -kHalfDepth + (row + 0.5f) * 2.0f * kHalfDepth / rows};
        const glm::quat facing = glm::angleAxis(glm::radians(enemySide ? 180.0f : 0.0f), glm::vec3(0, 1, 0));
        platform::GameObject* unit = platform::Instantiate(kUnitTemplates[static_cast<std::size_t>(i % 3)], at, facing);
        Agent* agent = unit ? unit->GetComponent<Agent>() : nullptr;
        if (!agent) return false;
        agent->SetLayer(enemySide ? content::kEnemyUnitLayer : content::kPlayerUnitLayer);
        agent->AssignAgentBase(enemySide ? enemy : player);
    }
    return true;
}

void BattleFrame(benchmark::State& state, std::size_t profile) {
    const int units = static_cast<int>(state.range(0));
    app::SessionConfig config;
    config.display = platform::DisplayMode::Offscreen;
    config.width = 540;
    config.height = 960;
    config.seed = 1;
    config.quality = kQuality[profile];
    config.content = {content::RegisterGame, content::kStartupScene};
    platform::Log::SetEnabled(false);
    app::GameSession session(config);
    std::string error;
    if (!session.Start(&error) || !session.StepUntilInteractive()) {
        platform::Log::SetEnabled(true);
        state.SkipWithError(("the game did not start: " + error).c_str());
        return;
    }
    if (!PlaceUnits(units)) {
        platform::Log::SetEnabled(true);
        state.SkipWithError("the units could not be placed");
        return;
    }
    session.StepFrames(2);  // the units take their first pose
    platform::Log::SetEnabled(true);
    if (GraphicalSettings::CurrentProfile() != static_cast<ProfileType>(profile)) {
        state.SkipWithError("the game did not run at the asked quality");
        return;
    }

    platform::RenderSystem& renderer = session.Renderer();
    renderer.Render();  // meshes and textures reach the GPU once
    glFinish();
    double buildSeconds = 0.0, overlaySeconds = 0.0, cpuSeconds = 0.0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.StepFrame();  // the battle moves on, as between two frames of play
        state.ResumeTiming();
        const double cpuStart = ProcessCpuSeconds();
        const std::uint64_t before = bench_support::AllocationCount();
        renderer.Render();
        allocations += bench_support::AllocationCount() - before;
        glFinish();
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        buildSeconds += renderer.BuildSecondsLastFrame();
        overlaySeconds += renderer.OverlaySecondsLastFrame();
    }
    state.counters["draw_calls"] = renderer.DrawCallsLastFrame();
    state.counters["instances"] = static_cast<double>(renderer.InstancesLastFrame());
    state.counters["triangles"] = static_cast<double>(renderer.TrianglesLastFrame());
    const double frames = std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["build_ms"] = buildSeconds * 1000.0 / frames;
    state.counters["overlay_ms"] = overlaySeconds * 1000.0 / frames;
    state.counters["allocations"] = static_cast<double>(allocations) / frames;
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / frames;
}
// BM_BattleFrame/Low/300 ... BM_BattleFrame/High/3000.
const bool kRegistered = [] {
    for (std::size_t profile = 0; profile < kQuality.size(); ++profile) {
        const std::string name = "BM_BattleFrame/" + std::string(ProfileName(static_cast<ProfileType>(profile)));
        benchmark::RegisterBenchmark(name.c_str(), [profile](benchmark::State& state) { BattleFrame(state, profile); })
            ->Arg(300)
            ->Arg(3000)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
