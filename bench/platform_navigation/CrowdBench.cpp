// Crowd update cost as battles grow. Agents stand on a 3 m grid over a ground that grows with their
// number (with a tower footprint every 16 m), and pace 20 m east and west, odd rows against even
// ones, so every agent always has a destination and meets others on the way. One iteration is one
// crowd update (the navigation service's OnUpdate: settings sync, path planning, crowd step and the
// write-back to the objects). "per_agent" is the time of one update divided by the agents.

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 3.0f;
constexpr float kLeg = 10.0f;

struct Battlefield {
    Engine engine;
    NavigationWorld& world = engine.AddService<NavigationWorld>();
    std::vector<NavMeshAgent*> agents;
    std::vector<glm::vec3> homes;
    std::vector<bool> eastward;

    Battlefield(int count, NavAvoidance avoidance) {
        Log::SetEnabled(false);
        int perRow = int(std::ceil(std::sqrt(float(count))));
        float half = float(perRow) * kSpacing * 0.5f + kLeg;
        world.AddGroundRectangle({-half, -half}, {half, half});
        for (float x = -half + 8.0f; x < half - 8.0f; x += 16.0f)
            for (float z = -half + 8.0f; z < half - 8.0f; z += 16.0f) world.AddCylinderObstacle({x, 0, z}, 1.0f, 3.0f);
        NavMeshBuildSettings settings;
        settings.cellSize = 0.25f;
        settings.maxAgents = count;
        world.Bake(settings);
        Log::SetEnabled(true);
        for (int i = 0; i < count; ++i) {
            glm::vec3 home{-half + kLeg + (float(i % perRow) + 0.5f) * kSpacing, 0,
                           -half + kLeg + (float(i / perRow) + 0.5f) * kSpacing};
            GameObject& go = GameObject::Create("Unit");
            go.GetTransform().SetPosition(home);
            NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
            agent.avoidance = avoidance;
            agents.push_back(&agent);
            homes.push_back(home);
            eastward.push_back((i / perRow) % 2 == 0);
            Retarget(std::size_t(i));
        }
        for (int i = 0; i < 120; ++i) world.OnUpdate(kFrame);  // every path planned
    }

    void Retarget(std::size_t i) {
        glm::vec3 goal = homes[i] + glm::vec3(eastward[i] ? kLeg : -kLeg, 0, 0);
        eastward[i] = !eastward[i];
        agents[i]->SetDestination(goal);
    }

    void TurnArrivedAround() {
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (agents[i]->RemainingDistance() < 1.0f) Retarget(i);
    }
};

void RunCrowd(benchmark::State& state, NavAvoidance avoidance) {
    const int count = int(state.range(0));
    Battlefield field(count, avoidance);
    int sinceCheck = 0;
    for (auto _ : state) {
        field.world.OnUpdate(kFrame);
        if (++sinceCheck == 30) {
            state.PauseTiming();
            field.TurnArrivedAround();
            sinceCheck = 0;
            state.ResumeTiming();
        }
    }
    state.counters["per_agent"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    int avoiding = 0;
    for (NavMeshAgent* agent : field.agents) avoiding += field.world.AgentAvoids(agent->GetAgentHandle());
    state.counters["avoiding"] = double(avoiding) / double(count);
}

void BM_CrowdUpdate(benchmark::State& state) { RunCrowd(state, NavAvoidance::WhenCrowded); }
void BM_CrowdUpdateAlwaysAvoiding(benchmark::State& state) { RunCrowd(state, NavAvoidance::Always); }
void BM_CrowdUpdateWithoutAvoidance(benchmark::State& state) { RunCrowd(state, NavAvoidance::None); }

BENCHMARK(BM_CrowdUpdate)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdUpdateAlwaysAvoiding)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdUpdateWithoutAvoidance)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Re-baking the battlefield after towers moved: a 40 x 80 m ground with 24 tower footprints.
void BM_NavMeshBake(benchmark::State& state) {
    platform::NavigationWorld world;
    world.AddGroundRectangle({-20, -40}, {20, 40});
    for (int i = 0; i < 24; ++i)
        world.AddCylinderObstacle({-15.0f + float(i % 4) * 10.0f, 0, -35.0f + float(i / 4) * 14.0f}, 1.5f, 3.0f);
    platform::Log::SetEnabled(false);
    for (auto _ : state) benchmark::DoNotOptimize(world.Bake());
    platform::Log::SetEnabled(true);
    state.counters["polygons"] = world.PolygonCount();
}

BENCHMARK(BM_NavMeshBake)->Unit(benchmark::kMillisecond);

}  // namespace
