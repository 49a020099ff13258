/*
 * Builds a small playable scene in code, so that tests can drive bases, tiles, towers and pointer
 * input. The constructor fills the tower definitions, registers a template for each, then creates
 * the hub, camera, canvas, bases and controller and wires them together. It steps no frame itself:
 * StartGame runs the first one, and LoadLevel rebuilds the towers after it. The remaining helpers
 * look up tiles and towers or turn world positions and drags into pointer input.
 */
#include "BattlefieldFixture.h"

#include "platform/device/Haptics.h"

namespace tarnhold::testing {

using platform::GameObject;

namespace {

constexpr int kTowerLayer = 8;
constexpr int kAgentLayer = 9;

Tile& MakeTile(Base& base, int id, const glm::vec3& position) {
    GameObject& object = GameObject::Create("Tile " + std::to_string(id), base.GetTransform());
    object.GetTransform().SetPosition(position);
    object.AddComponent<platform::MeshRenderer>();
    GameObject& selection = GameObject::Create("Selection", object.GetTransform());
    selection.SetActive(false);
    Tile& tile = object.AddComponent<Tile>();
    // A player tile adds this record to the store when none exists for its id, so a fresh layout
    // lists it as empty with agent tower 1.
    tile.tileInfo = TileInfo(id, true, TowerType::AgentTower, 1);
    tile.selectionObject = &selection;
    tile.armyBase = &base;
    base.tiles.emplace_back(&tile);
    return tile;
}

}  // namespace

Battlefield::Battlefield()
    : store(engine.AddService<platform::SettingsStore>()),
      physics(engine.AddService<platform::PhysicsWorld>()),
      input(engine.AddService<platform::InputService>()) {
    // Haptics state and InLevelCash are static and would otherwise carry over from an earlier test
    // in the same process.
    platform::Haptics::Reset();
    GameManager::InLevelCash = 0;

    for (int level = 1; level <= 3; ++level)
        Definition(TowerType::AgentTower, level, "Agent" + std::to_string(level));
    for (int level = 1; level <= 2; ++level) Definition(TowerType::DinoTower, level, "Dino" + std::to_string(level));

    for (const TowerSo& so : definitions) {
        // The templates keep this pointer, which stays valid because appending to a deque does not
        // move its elements. This loop and the catalogue loop run once, so a definition added
        // later gets no template or catalogue entry from them.
        const TowerSo* definition = &so;
        engine.Templates().Register(so.towerData.towerTemplate.name, [definition](GameObject& root) {
            root.SetTag("Drag");
            root.AddComponent<platform::BoxCollider>().SetSize({1.5f, 3.0f, 1.5f});
            Tower& tower = root.AddComponent<Tower>();
            tower.towerSo = definition;
            GameObject& model = GameObject::Create("Model", root.GetTransform());
            model.GetTransform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
            tower.renderers.emplace_back(&model.AddComponent<platform::MeshRenderer>());
            GameObject& spawn = GameObject::Create("SpawnPoint", root.GetTransform());
            // Towers are placed 1.5 above their tile, so -1.5 brings the spawn point back down to
            // tile height.
            spawn.GetTransform().SetLocalPosition({0.0f, -1.5f, 1.0f});
            tower.spawnPoint = &spawn;
            GameObject& anchor = GameObject::Create("HealthAnchor", root.GetTransform());
            tower.healthText = &anchor;
            tower.outlineEffect = &root.AddComponent<platform::Outline>();
        });
    }
    engine.Templates().Register("HealthBar", [](GameObject& root) { root.AddComponent<FloatingHealth>(); });
    engine.Templates().Register("Unit", [](GameObject& root) { root.AddComponent<Agent>(); });
    engine.Templates().Register("BlueBoom", [this](GameObject&) { ++explosions; });
    engine.Templates().Register("RedBoom", [this](GameObject&) { ++explosions; });
    engine.Templates().Register("MergeFx", [this](GameObject&) { ++mergeEffects; });

    hub = &GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();

    engine.BeginBuild();
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
    // The view runs along -y, so a y up vector would be parallel to it; z serves instead.
    cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    camera = &cameraObject.AddComponent<platform::Camera>();

    GameObject& canvasObject = GameObject::Create("Floating Canvas");
    platform::Canvas& canvas = canvasObject.AddComponent<platform::Canvas>();

    saving = &GameObject::Create("TileSavingSystem").AddComponent<TileSavingSystem>();

    GameObject& playerObject = GameObject::Create("Player Base");
    playerBase = &playerObject.AddComponent<PlayerBase>();
    playerBase->tileSavingSystem = saving;
    // x is -6 + 2 * id, so tile 1 stands at -4 and tile 5 at 4.
    for (int id = 1; id <= kPlayerTiles; ++id) MakeTile(*playerBase, id, {-6.0f + 2.0f * id, 0.0f, -3.0f});

    GameObject& enemyObject = GameObject::Create("Enemy Base");
    enemyBase = &enemyObject.AddComponent<EnemyBase>();
    for (int id = 1; id <= kEnemyTiles; ++id) MakeTile(*enemyBase, id, {-4.0f + 2.0f * id, 0.0f, 6.0f});

    grabber = &GameObject::Create("Grabber").AddComponent<Grabber>();

    gm = &GameObject::Create("GameManager").AddComponent<GameManager>();
    // Both sides share the same definitions. Levels were added in rising order, so index 0 of a
    // catalogue is level 1.
    for (const TowerSo& so : definitions) {
        auto& catalogue = so.towerData.towerType == TowerType::AgentTower ? gm->agentTowersData : gm->dinoTowersData;
        auto& enemy = so.towerData.towerType == TowerType::AgentTower ? gm->enemyAgentTowersData : gm->enemyDinoTowersData;
        catalogue.push_back(&so);
        enemy.push_back(&so);
    }
    gm->redBuilding = red;
    gm->blueBuilding = blue;
    gm->healthBarTemplate = {"HealthBar"};
    gm->blueBuildingExplosion = {"BlueBoom"};
    gm->redBuildingExplosion = {"RedBoom"};
    gm->mergeParticle = {"MergeFx"};
    gm->floatingCanvas = &canvas;
    gm->playerBase = playerBase;
    gm->enemyBase = enemyBase;
    gm->grabber = grabber;
    // This link does real work, storing the first-run layout; the level and panel links below do
    // nothing, so tests rebuild the field through LoadLevel.
    gm->links.saveDefaultData = [this] { playerBase->SaveDefaultData(); };
    gm->links.loadLevel = [](int) {};
    gm->links.enableLoadingPanel = [] {};
    gm->links.enableMainPanel = [] {};
    gm->links.disableMainPanel = [] {};
    engine.EndBuild();
}

Battlefield::~Battlefield() { platform::Haptics::Reset(); }

// The level doubles as tower id and scales health: level 2 gets id 2 and health 200.
const TowerSo* Battlefield::Definition(TowerType type, int level, const std::string& templateName) {
    TowerSo& so = definitions.emplace_back();
    so.towerData.towerId = level;
    so.towerData.towerType = type;
    so.towerData.towerTemplate = {templateName};
    so.towerData.agentToSpawn = {"Unit"};
    so.towerData.towerHealth = 100 * level;
    so.towerData.towerLayer = kTowerLayer;
    so.towerData.agentLayer = kAgentLayer;
    so.towerData.targetLayer = platform::LayerMask::FromLayers({kTowerLayer, kAgentLayer});
    return &so;
}

void Battlefield::StartGame() { Frame(); }

void Battlefield::LoadLevel() {
    // Clearing comes first because a tile that still carries a tower keeps it and builds no other.
    // The counts are zeroed before the rebuild so that they cover only the towers it creates.
    hub->DestroyAgents();
    gm->ResetTowerCount();
    hub->InItTiles();
    Frame();
}

// The id must be in the base's current tile list, which a test may have replaced.
Tile& Battlefield::PlayerTile(int id) { return *playerBase->FindTileWithId(id); }
Tile& Battlefield::EnemyTile(int id) { return *enemyBase->FindTileWithId(id); }

Tower* Battlefield::TowerOn(Tile& tile) {
    GameObject* object = tile.GetContainerObject();
    return object ? object->GetComponent<Tower>() : nullptr;
}

glm::vec2 Battlefield::ScreenOf(const glm::vec3& world) const {
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// Frames after each step let the input be handled before the next arrives. A path of two points
// takes 2 + 4 + 4 + 2 = 12 frames, or 0.2 seconds; an empty path releases where it pressed, which
// makes a click.
void Battlefield::Drag(glm::vec2 from, const std::vector<glm::vec2>& path) {
    input.QueuePointerDown(from);
    Frame(2);
    for (const glm::vec2& point : path) {
        input.QueuePointerMove(point);
        Frame(4);
    }
    input.QueuePointerUp(path.empty() ? from : path.back());
    Frame(2);
}

}  // namespace tarnhold::testing
