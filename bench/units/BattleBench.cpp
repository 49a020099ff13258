// A second of battle as the player sees it. N living units, half per side, fight on a battlefield
// whose width grows with N (40 m per 300 units, the two bases 40 m apart): each side has N / 20
// towers in two rows, each keeping 10 units, spawning at the usual 2 s interval whenever a place
// is free. Units and towers are made tough enough that nobody dies while measured, so the count
// stays N; the units walk at each other, meet in the middle and fight there with every search,
// steering, animation and attack (coins written to the store included) of a real battle.
//
// One iteration is one second of game time: 60 frames of 1/60 s with their 50 physics steps.
// "realtime_x" is how many seconds of battle one real second simulates; "per_unit" is the cost of
// one unit for one simulated second. Every size runs the same ten seconds of the battle, from the
// first clash on: the cost changes as the fronts settle, so a count of iterations chosen by time
// would compare the smaller battle's quiet later minutes with the larger one's opening seconds.
// Repetitions build the battle anew; read the medians.

#include "battlefield/Base.h"
#include "battlefield/Tower.h"
#include "battlefield/TowerData.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/SettingsStore.h"
#include "units/Agent.h"
#include "units/UnitTemplates.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace {

using namespace tarnhold;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kUnitsPerTower = 10;
constexpr float kWidthPer300 = 40.0f;
constexpr float kFrontRow = 20.0f;
constexpr float kBackRow = 25.0f;
constexpr int kPlayerTower = 8, kPlayerUnit = 9, kEnemyTower = 10, kEnemyUnit = 11;

struct Battle {
    platform::Engine engine;
    std::deque<TowerSo> definitions;
    std::vector<Tower*> towers;
    bool baked = false;

    explicit Battle(int units) {
        platform::Log::SetEnabled(false);
        engine.AddService<platform::SettingsStore>();
        engine.AddService<platform::PhysicsWorld>();
        auto& navigation = engine.AddService<platform::NavigationWorld>();
        engine.AddService<platform::AnimationSystem>();

        auto* hub = &platform::GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();
        auto& gm = platform::GameObject::Create("GameManager").AddComponent<GameManager>();
        gm.links.saveDefaultData = [] {};
        gm.links.loadLevel = [](int) {};
        gm.links.enableLoadingPanel = [] {};
        gm.links.enableMainPanel = [] {};
        gm.InIt();
        auto& playerBase = platform::GameObject::Create("PlayerBase").AddComponent<Base>();
        auto& enemyBase = platform::GameObject::Create("EnemyBase").AddComponent<Base>();
        enemyBase.IsEnemyBase = true;

        engine.Templates().Register("Soldier", [](platform::GameObject& root) {
            UnitBuild build = SoldierBuild();
            build.attackSound = AttackSounds::None;
            BuildUnit(root, build);
        });

        const float half = kWidthPer300 * static_cast<float>(units) / 300.0f * 0.5f;
        navigation.AddGroundRectangle({-half - 5.0f, -kBackRow - 5.0f}, {half + 5.0f, kBackRow + 5.0f});
        platform::NavMeshBuildSettings settings;
        settings.cellSize = 0.25f;
        settings.maxAgents = units + units / 4;
        if (!navigation.Bake(settings)) {
            platform::Log::SetEnabled(true);
            return;
        }
        baked = true;

        const int towersPerSide = units / 2 / kUnitsPerTower;
        const int perRow = (towersPerSide + 1) / 2;
        for (const bool enemy : {false, true}) {
            TowerData data;
            data.agentToSpawn = {"Soldier"};
            data.maxAgentsAtATime = kUnitsPerTower;
            data.agentHealth = 1'000'000'000;
            data.towerHealth = 1'000'000'000;
            data.agentDamage = 1;
            data.spawnInSeconds = 0.05f;  // filled quickly, then the usual interval
            data.towerLayer = enemy ? kEnemyTower : kPlayerTower;
            data.agentLayer = enemy ? kEnemyUnit : kPlayerUnit;
            data.targetLayer = enemy ? ((1u << kPlayerTower) | (1u << kPlayerUnit)) : ((1u << kEnemyTower) | (1u << kEnemyUnit));
            definitions.emplace_back();
            definitions.back().towerData = data;
            for (int i = 0; i < towersPerSide; ++i) {
                const int row = i / perRow;
                const float x = -half + (static_cast<float>(i % perRow) + 0.5f) * (2.0f * half / static_cast<float>(perRow));
                const float z = (row == 0 ? kFrontRow : kBackRow) * (enemy ? 1.0f : -1.0f);
                platform::GameObject& object = platform::GameObject::Create("Tower");
                object.GetTransform().SetPosition({x, 0, z});
                object.AddComponent<platform::SphereCollider>().SetRadius(1.5f);
                platform::GameObject& spawn = platform::GameObject::Create("SpawnPoint", object.GetTransform());
                spawn.GetTransform().SetPosition({x, 0, z + (enemy ? -2.0f : 2.0f)});
                auto& tower = object.AddComponent<Tower>();
                tower.towerSo = &definitions.back();
                tower.spawnPoint = &spawn;
                tower.SetIsEnemyTower(enemy);
                tower.AssignBase(enemy ? &enemyBase : &playerBase);
                tower.InIt();
                gm.AddTower(enemy);
                towers.push_back(&tower);
            }
        }
        hub->BattleButtonPressed();
        engine.StepSeconds(kUnitsPerTower * 0.05f + 0.5f, kFrame);
        for (Tower* tower : towers) tower->SetSpawnRate(2.0f);
        // Into the thick of it: the two sides meet in the middle after about 5 s.
        engine.StepSeconds(8.0f, kFrame);
        platform::Log::SetEnabled(true);
    }

    int LivingUnits() const {
        int living = 0;
        for (const Agent* unit : platform::FindObjectsOfType<Agent>()) living += unit->Health() > 0.0f ? 1 : 0;
        return living;
    }
};

void BM_BattleSecond(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    Battle battle(units);
    if (!battle.baked) {
        state.SkipWithError("the battlefield did not bake");
        return;
    }
    const int living = battle.LivingUnits();
    if (living != units) {
        state.SkipWithError("the battle does not hold the asked number of units");
        return;
    }
    platform::Log::SetEnabled(false);
    for (auto _ : state) battle.engine.StepFrames(60, kFrame);
    platform::Log::SetEnabled(true);
    state.counters["units"] = living;
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["per_unit"] = benchmark::Counter(static_cast<double>(state.iterations()) * living,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleSecond)
    ->Arg(300)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
