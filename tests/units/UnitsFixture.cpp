/*
 * Builds a small battlefield in the constructor and gives tests helpers to populate it. Engine
 * services come first, then the event hub, the controller and the two bases, then the named
 * templates, and last the baked ground. Data, AddTower and AddStandingUnit pick layers, targets
 * and base from one enemy flag, so both sides go through the same code. Template callbacks raise
 * counters on the fixture, which lets a test see how many explosions and arrows were made.
 */
#include "UnitsFixture.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/RewardInfoSpawner.h"
#include "units/Arrow.h"
#include "units/FloatingHealth.h"

namespace tarnhold::testing {

UnitsTest::UnitsTest()
    : store(engine.AddService<platform::SettingsStore>()),
      physics(engine.AddService<platform::PhysicsWorld>()),
      navigation(engine.AddService<platform::NavigationWorld>()) {
    engine.AddService<platform::AnimationSystem>();
    // InLevelCash is static, so coins earned by an earlier test in the same process would
    // otherwise carry over into this one.
    GameManager::InLevelCash = 0;

    hub = &platform::GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();
    auto& controller = platform::GameObject::Create("GameManager").AddComponent<GameManager>();
    controller.links.saveDefaultData = [] {};
    controller.links.loadLevel = [](int) {};
    controller.links.enableLoadingPanel = [] {};
    controller.links.enableMainPanel = [] {};
    // These are names only and must match the templates registered further down, so a rename has
    // to be made in both places.
    controller.redBuildingExplosion = {"RedExplosion"};
    controller.blueBuildingExplosion = {"BlueExplosion"};
    controller.healthBarTemplate = {"HealthBar"};
    auto& canvas = platform::RectTransform::Create("FloatingCanvas").GetGameObject().AddComponent<platform::Canvas>();
    rewards = &platform::GameObject::Create("Rewards").AddComponent<RewardInfoSpawner>();
    rewards->canvas = &canvas;
    rewards->initialPool = 2;
    controller.rewardInfoSpawner = rewards;
    controller.InIt();
    gm = &controller;

    playerBase = &platform::GameObject::Create("PlayerBase").AddComponent<Base>();
    enemyBase = &platform::GameObject::Create("EnemyBase").AddComponent<Base>();
    enemyBase->IsEnemyBase = true;

    auto& templates = engine.Templates();
    templates.Register("RedExplosion", [this](platform::GameObject&) { ++redExplosions; });
    templates.Register("BlueExplosion", [this](platform::GameObject&) { ++blueExplosions; });
    templates.Register("HealthBar", [](platform::GameObject& root) { root.AddComponent<FloatingHealth>(); });
    templates.Register("Soldier", [](platform::GameObject& root) { BuildUnit(root, SoldierBuild()); });
    templates.Register("Archer", [](platform::GameObject& root) { BuildUnit(root, ArcherBuild({"Arrow"})); });
    templates.Register("Arrow", [this](platform::GameObject& root) {
        ++arrows;
        ArrowBuild build;
        // The mask has bits 8 and 9 set, 256 + 512 = 768, which covers player towers and player
        // units.
        build.agentRedTarget = kEnemyTargets;
        BuildArrow(root, build);
    });

    // The ground has to be added before Bake. A failed bake is recorded as a test failure but does
    // not stop the constructor.
    navigation.AddGroundRectangle({-20.0f, -40.0f}, {20.0f, 40.0f});
    EXPECT_TRUE(navigation.Bake());
}

UnitsTest::~UnitsTest() = default;

TowerData UnitsTest::Data(bool enemy, const std::string& unitTemplate) const {
    TowerData data;
    data.agentToSpawn = {unitTemplate};
    data.towerLayer = enemy ? kEnemyTowerLayer : kPlayerTowerLayer;
    data.agentLayer = enemy ? kEnemyUnitLayer : kPlayerUnitLayer;
    data.targetLayer = enemy ? kEnemyTargets : kPlayerTargets;
    return data;
}

Tower& UnitsTest::AddTower(bool enemy, const glm::vec3& position, const TowerData& data, float spawnAhead) {
    // The tower keeps a pointer to its definition. A deque leaves existing elements in place when
    // one is appended, so pointers held by earlier towers stay valid; a vector could move them.
    definitions.emplace_back();
    definitions.back().towerData = data;
    platform::GameObject& object = platform::GameObject::Create(enemy ? "EnemyTower" : "PlayerTower");
    object.GetTransform().SetPosition(position);
    auto& collider = object.AddComponent<platform::SphereCollider>();
    collider.SetRadius(1.5f);
    platform::GameObject& spawn = platform::GameObject::Create("SpawnPoint", object.GetTransform());
    // Player towers face +z and enemy towers -z. With spawnAhead 2, a player tower at z = -10
    // spawns at -8 and an enemy tower at z = 10 spawns at 8.
    spawn.GetTransform().SetPosition(position + glm::vec3(0.0f, 0.0f, enemy ? -spawnAhead : spawnAhead));
    auto& tower = object.AddComponent<Tower>();
    tower.towerSo = &definitions.back();
    tower.spawnPoint = &spawn;
    tower.SetIsEnemyTower(enemy);
    tower.AssignBase(enemy ? enemyBase : playerBase);
    tower.InIt();
    gm->AddTower(enemy);
    return tower;
}

Agent& UnitsTest::AddStandingUnit(bool enemy, const glm::vec3& position, int health, const std::string& unitTemplate) {
    platform::GameObject* object = platform::Instantiate(unitTemplate, position);
    EXPECT_NE(object, nullptr);
    Agent& unit = *object->GetComponent<Agent>();
    unit.SetHealth(health);
    unit.SetLayer(enemy ? kEnemyUnitLayer : kPlayerUnitLayer);
    unit.SetTargetLayer(enemy ? kEnemyTargets : kPlayerTargets);
    unit.AssignAgentBase(enemy ? enemyBase : playerBase);
    return unit;
}

// Searches again on each call and keeps the order Units() gives; units spawned later are not in a
// list already returned.
std::vector<Agent*> UnitsTest::UnitsOf(bool enemy) const {
    std::vector<Agent*> out;
    for (Agent* unit : Units())
        if (unit->IsEnemy() == enemy) out.push_back(unit);
    return out;
}

}  // namespace tarnhold::testing
