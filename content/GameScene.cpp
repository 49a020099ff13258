/*
 * Builds the whole gameplay scene in code: camera, ground, both bases, the HUD, the managers, and
 * at the end the game controller that refers to them all. BuildGameScene fixes the order, since
 * objects made early are handed to later ones by reference. The tower catalogues and level files
 * are read on the way, and their problems gather in one report that is summed up at the end. What
 * the controller asks of the UI, the level loader and the player's base goes through the small
 * callbacks that LinkController installs.
 */
#include "content/Characters.h"
#include "content/FrameworkLevelAdapter.h"
#include "content/Graphics.h"
#include "content/Hud.h"
#include "content/Leaderboard.h"
#include "content/Meta.h"
#include "content/Presentation.h"
#include "content/Scenes.h"
#include "content/Templates.h"
#include "content/art/Materials.h"
#include "content/art/Models.h"
#include "content/art/Sprites.h"

#include "battlefield/EnemyBase.h"
#include "battlefield/Grabber.h"
#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "battlefield/TileSavingSystem.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "kit/camera/QvFitCameraWidth.h"
#include "levels/EnvironmentManager.h"
#include "levels/LevelManager.h"
#include "levels/Loading.h"
#include "levels/Loading2.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "ui/RewardInfoSpawner.h"
#include "ui/SoundController.h"
#include "ui/UIManager.h"

namespace tarnhold::content {
namespace {

using platform::GameObject;

void BuildCamera() {
    // Looking from behind the player's base across the field, steep enough that both bases fit
    // between the HUD's top bar and its bottom controls in portrait.
    auto& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    // From 27 up and 21 behind the centre to a point 1.2 in front of it, the view runs 19.8
    // forward and 27 down, a pitch of about 54 degrees. Moving the camera or the target changes
    // what fits between the HUD's bars.
    object.GetTransform().SetPosition({0.0f, 27.0f, -21.0f});
    object.GetTransform().LookAt({0.0f, 0.0f, -1.2f});
    auto& camera = object.AddComponent<platform::Camera>();
    camera.fieldOfView = 50.0f;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200.0f;
    camera.backgroundColor = {0.53f, 0.78f, 0.95f, 1.0f};
    // The width fit starts from the camera's own field of view, read back from it so that the two
    // cannot differ when the 50 degrees above are changed.
    object.AddComponent<Quorvel::Camera::QvFitCameraWidth>().referenceFieldOfView = camera.fieldOfView;
    AddCameraSettings(object);

    auto& light = GameObject::Create("Directional Light");
    light.GetTransform().SetEulerAngles({55.0f, 35.0f, 0.0f});
    light.AddComponent<platform::Light>();
}

void BuildGround() {
    auto& ground = GameObject::Create("Battlefield");
    auto& renderer = ground.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(art::GroundModel());
    renderer.SetSharedMaterial(art::PlainMaterial());
    if (auto* nav = platform::Engine::Current().FindService<platform::NavigationWorld>()) {
        // The navigation surface is the field itself; units never leave it. A reload of this scene
        // (back from the shop) replaces what the last one registered. It is baked when the first
        // unit needs it, not on the home screen, where nothing walks.
        nav->ClearShapes();
        // The rectangle is given by two opposite corners: 16 wide and 34 deep, centred on the
        // origin at height 0, the same height at which TilePosition puts the tiles.
        nav->AddGroundRectangle({-8.0f, -17.0f}, {8.0f, 17.0f}, 0.0f);
        nav->BakeWhenNeeded();
    }
}

// Columns are centred on x = 0: with five of them, columns 0 to 4 stand at -2, -1, 0, 1 and 2
// spacings. Row 0 is the front row, nearest the middle of the field, and higher rows lie further
// back. The enemy's side flips z alone, so equal columns of both bases face each other.
glm::vec3 TilePosition(bool enemy, int row, int column) {
    const float x = (static_cast<float>(column) - (kBaseColumns - 1) * 0.5f) * kTileSpacing;
    const float z = kFrontRowDistance + static_cast<float>(row) * kTileSpacing;
    return {x, 0.0f, enemy ? z : -z};
}

// Builds either base from the same grid of tiles. The player's base differs in one thing: it gets
// a TileSavingSystem on its object, added before the base component and linked to it. The if
// constexpr keeps that link out of the enemy's instance, so EnemyBase needs no such field.
template <class BaseType>
BaseType& BuildBase(const char* name, bool enemy) {
    auto& object = GameObject::Create(name);
    if constexpr (std::is_same_v<BaseType, PlayerBase>) object.AddComponent<TileSavingSystem>();
    auto& base = object.AddComponent<BaseType>();
    if constexpr (std::is_same_v<BaseType, PlayerBase>) base.tileSavingSystem = object.GetComponent<TileSavingSystem>();
    for (int row = 0; row < kBaseRows; ++row)
        for (int column = 0; column < kBaseColumns; ++column) {
            // Counts row by row from 1: with five columns, row 1 and column 2 give 1 * 5 + 2 + 1 =
            // 8. Here the number serves just the object's name; the tile's own id is set by
            // AssignTileIds below in hierarchy order, so the loops must go on creating tiles in
            // this order for name and id to agree.
            const int id = row * kBaseColumns + column + 1;
            auto& tileObject = GameObject::Create("Tile " + std::to_string(id), object.GetTransform());
            tileObject.GetTransform().SetPosition(TilePosition(enemy, row, column));
            auto& renderer = tileObject.AddComponent<platform::MeshRenderer>();
            renderer.SetMesh(art::TileModel());
            renderer.SetSharedMaterial(art::TileMaterial());
            auto& selection = GameObject::Create("Selection", tileObject.GetTransform());
            auto& ring = selection.AddComponent<platform::MeshRenderer>();
            ring.SetMesh(art::TileHighlightModel());
            ring.SetSharedMaterial(art::HighlightMaterial());
            // The ring is a child of its tile and starts hidden; the tile gets a reference to it
            // and to its base, so neither has to be searched for later.
            selection.SetActive(false);
            auto& tile = tileObject.AddComponent<Tile>();
            tile.selectionObject = selection;
            tile.armyBase = base;
        }
    // The same steps a level designer runs on a fresh base: tiles in hierarchy order, numbered
    // 1..15, each recorded empty.
    base.AssignTiles();
    base.AssignTileIds();
    base.EmptyAllTiles();
    return base;
}

// Builds the confetti idle; the controller gets the reference and it waits to be played.
platform::ParticleSystem& BuildConfetti() {
    auto& object = GameObject::Create("Confetti");
    object.GetTransform().SetPosition({0.0f, 6.0f, 0.0f});
    auto& particles = object.AddComponent<platform::ParticleSystem>();
    particles.SetSharedMaterial(art::ParticleMaterial());
    particles.playOnAwake = false;
    particles.duration = 1.0f;
    particles.startLifetime = {1.5f, 2.5f};
    particles.startSpeed = {6.0f, 11.0f};
    particles.startSize = {0.2f, 0.35f};
    particles.startColorA = {1.0f, 0.3f, 0.4f, 1.0f};
    particles.startColorB = {0.3f, 0.7f, 1.0f, 1.0f};
    particles.gravityModifier = 0.5f;
    particles.fadeOut = false;
    // One play throws 120 particles at once and 80 more after 0.3 seconds, both inside the one
    // second of duration. With lifetimes up to 2.5 seconds the last piece is gone 2.8 seconds
    // after the start.
    particles.bursts = {{0.0f, 120}, {0.3f, 80}};
    particles.shape = platform::ParticleShape::Sphere;
    particles.shapeRadius = 1.0f;
    return particles;
}

// Makes a silent source of its own object: it does not play on awake, and the SoundController
// beside it is the same one the HUD's click sound gets. The clip is moved in, so a caller that
// passes a named pointer keeps its own copy.
platform::AudioSource& BuildSound(const char* name, platform::AudioClipPtr clip) {
    auto& object = GameObject::Create(name);
    auto& source = object.AddComponent<platform::AudioSource>();
    source.SetClip(std::move(clip));
    source.SetPlayOnAwake(false);
    object.AddComponent<SoundController>();
    return source;
}

// Turns the checked records into the form the environment manager takes. A scene name has to be
// registered with the engine to pass, so scene registration must come before this scene is built.
std::vector<EnvironmentStr> EnvironmentRecords() {
    DefinitionReport report;
    const platform::SceneManager& scenes = platform::Engine::Current().Scenes();
    std::vector<EnvironmentStr> out;
    for (const EnvironmentRecord& record :
         LoadEnvironmentRecords([&](std::string_view name) { return scenes.IsRegistered(name); }, report))
        out.push_back(EnvironmentStr{record.id, record.sceneName, art::EnvironmentIconSprite(record.id)});
    return out;
}

// The callbacks outlive this call, so they capture Ref copies and not the references passed in.
// Each one resolves its Ref when it is called, and a target that has been destroyed turns the call
// into a no-op. The Refs in hud are copied here and now: BuildHud must have filled them, or the
// links would stay empty for good.
void LinkController(GameManager& gm, const Hud& hud, LevelManager& levels, PlayerBase& player) {
    const platform::Ref<UIManager> ui = hud.uiManager;
    const platform::Ref<LevelManager> lm(levels);
    const platform::Ref<PlayerBase> pb(player);
    const platform::Ref<Loading2> overlay = hud.loading2;
    GameManagerLinks& links = gm.links;
    links.loadLevel = [lm](int levelId) {
        if (LevelManager* l = lm.Get()) l->LoadLevel(levelId);
    };
    links.enableLoadingPanel = [ui] {
        if (UIManager* u = ui.Get()) u->EnableLoadingPanel();
    };
    links.enableMainPanel = [ui] {
        if (UIManager* u = ui.Get()) u->EnableMainPanel();
    };
    links.disableMainPanel = [ui] {
        if (UIManager* u = ui.Get()) u->DisableMainPanel();
    };
    links.saveDefaultData = [pb] {
        if (PlayerBase* p = pb.Get()) p->SaveDefaultData();
    };
    links.hasEmptyTile = [pb] {
        PlayerBase* p = pb.Get();
        // Without a base the answer is no empty tile, so the caller sees a full base and not a
        // failure.
        return p && p->FindEmptyTile() != nullptr;
    };
    links.loading2In = [overlay] {
        if (Loading2* o = overlay.Get()) o->In();
    };
    links.loading2Out = [overlay] {
        if (Loading2* o = overlay.Get()) o->Out();
    };
}

}  // namespace

void BuildGameScene(platform::Scene&) {
    platform::Engine& engine = platform::Engine::Current();
    // The hub first: every manager below subscribes to it when it is enabled.
    GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();
    // After the hub, because the adapter looks for it as soon as it is enabled; the other way
    // round it logs an error and battle loads start no framework levels.
    BuildFrameworkFlow();
    // Kept from the start-up scene when the game came through it; this one then bows out.
    AddGraphicalSettings();
    BuildCamera();
    BuildGround();

    PlayerBase& playerBase = BuildBase<PlayerBase>("PlayerBase", false);
    // The player's chosen commander stands beside the base, turned to the player.
    BuildCommander({-6.4f, 0.0f, -6.2f}, 160.0f, 2.0f);
    EnemyBase& enemyBase = BuildBase<EnemyBase>("EnemyBase", true);
    Hud hud = BuildHud();
    // After BuildHud, since the fit covers the canvas scalers that exist by then.
    AddScreenFit();

    auto& managers = GameObject::Create("Managers");
    auto& levelManager = GameObject::Create("LevelManager", managers.GetTransform()).AddComponent<LevelManager>();
    // The loader's upper bound and the one CheckLevelFiles gets below are the same constant, so
    // what is checked is what can be loaded.
    levelManager.maxLevelId = kMaxLevelId;
    levelManager.maxLevelForEnvironment = 5;
    levelManager.loadLevelBasedEnvironments = false;
    auto& environmentManager = GameObject::Create("EnvironmentManager", managers.GetTransform()).AddComponent<EnvironmentManager>();
    environmentManager.environments = EnvironmentRecords();
    auto& grabber = GameObject::Create("Grabber", managers.GetTransform()).AddComponent<Grabber>();
    auto& rewards = GameObject::Create("RewardInfoSpawner", managers.GetTransform()).AddComponent<RewardInfoSpawner>();
    rewards.canvas = hud.floatingCanvas;
    rewards.rewardHolderTemplate = platform::Template{kRewardHolderTemplate};

    platform::ParticleSystem& confetti = BuildConfetti();
    platform::AudioSource& confettiSound = BuildSound("ConfettiSound", platform::Synth::Confetti());

    auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    // Shared by the four catalogues and the level check, so the summary at the end counts all
    // their problems together.
    DefinitionReport report;
    // Template names in the tower files are looked up here, so the templates have to be registered
    // before the scene is built.
    const platform::TemplateRegistry* templates = &engine.Templates();
    // For the player's catalogues the tower list is enough. The enemy's are loaded without this
    // helper and kept whole, because the level check needs them to see which towers a level may
    // name.
    auto towers = [&](const char* folder, TowerType kind) {
        return LoadTowerCatalogue(folder, kind, templates, report).towers;
    };
    gm.agentTowersData = towers(kAgentTowersFolder, TowerType::AgentTower);
    gm.dinoTowersData = towers(kDinoTowersFolder, TowerType::DinoTower);
    TowerCatalogue enemyAgents = LoadTowerCatalogue(kEnemyAgentTowersFolder, TowerType::AgentTower, templates, report);
    TowerCatalogue enemyDinos = LoadTowerCatalogue(kEnemyDinoTowersFolder, TowerType::DinoTower, templates, report);
    gm.enemyAgentTowersData = enemyAgents.towers;
    gm.enemyDinoTowersData = enemyDinos.towers;
    // The level loader reads the levels itself; what only content knows (tile ids of this base,
    // tower levels of these catalogues) is checked here.
    CheckLevelFiles(kMaxLevelId, kMaxEnvironmentId, enemyAgents, enemyDinos, report);
    gm.redBuilding = art::RedBuilding();
    gm.blueBuilding = art::BlueBuilding();
    gm.redAgentArrowTrail = art::RedArrowTrail();
    gm.blueAgentArrowTrail = art::BlueArrowTrail();
    gm.redBuildingExplosion = platform::Template{kRedExplosionTemplate};
    gm.blueBuildingExplosion = platform::Template{kBlueExplosionTemplate};
    gm.mergeParticle = platform::Template{kMergeParticleTemplate};
    gm.arrowTemplate = platform::Template{kArrowTemplate};
    gm.healthBarTemplate = platform::Template{kHealthBarTemplate};
    gm.confetti = confetti;
    gm.confettiSound = confettiSound;
    gm.floatingCanvas = hud.floatingCanvas;
    gm.levelManager = levelManager;
    gm.environmentManager = environmentManager;
    gm.uiManager = hud.uiManager;
    gm.loading = hud.loading;
    gm.loading2 = hud.loading2;
    gm.playerBase = playerBase;
    gm.enemyBase = enemyBase;
    gm.rewardInfoSpawner = rewards;
    // The controller holds the grabber as a plain component, hence the explicit conversion to the
    // base type.
    gm.grabber = platform::Ref<platform::Component>(&grabber);
    gm.maxEnvironmentId = kMaxEnvironmentId;
    LinkController(gm, hud, levelManager, playerBase);
    BuildMetaSystems(hud);
    BuildLeaderboard();
    // Reached with errors as well: a bad file leaves a gap in the data but does not stop the
    // scene. The single problems have been logged by then, and this line gives their number.
    if (!report.Ok())
        platform::Log::Error("Tarnhold: {} problem(s) in the definitions; the game runs on the files that are good",
                             report.errors.size());
}

}  // namespace tarnhold::content
