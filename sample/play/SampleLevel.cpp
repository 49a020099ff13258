#include "sample/play/SampleLevel.h"

#include "kit/camera/QvFitCameraWidth.h"
#include "kit/effects/QvHitTextLauncher.h"
#include "kit/input/QvPointerControllers.h"
#include "kit/movement/QvSpawning.h"
#include "kit/search/QvSearch.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "sample/play/LevelPlay.h"
#include "sample/play/PlayerControls.h"
#include "sample/play/SampleTemplates.h"
#include "sample/play/SampleTutorial.h"
#include "sample/play/Target.h"
#include "sample/play/Turret.h"

#include <algorithm>
#include <array>

namespace sample {
namespace {

using platform::GameObject;
using platform::MeshRenderer;

// The arena is a lane, seen from behind the player in portrait: the gates at its far end, the
// player at its near end. Metres.
constexpr float kHalfWidth = 4.5f;
constexpr float kNearEnd = -8.0f;
constexpr float kFarEnd = 10.0f;
constexpr glm::vec3 kPlayerSpot{0.0f, 0.0f, -6.5f};
// x of each gate, in the order they send targets: the first target comes down the middle, where
// the first level's lesson points.
constexpr std::array<float, 3> kGateColumns{0.0f, -3.0f, 3.0f};
constexpr float kGateRow = 8.5f;
constexpr glm::vec3 kBallRest{1.9f, 0.35f, -5.8f};  // beside the player, on the right thumb's side
constexpr std::array<glm::vec3, 2> kTurretSpots{glm::vec3{-3.6f, 0.0f, -3.0f}, glm::vec3{3.6f, 0.0f, -3.0f}};
// Turrets cover the last stretch of the lane, not the gates: a target is not worn down before the
// player has seen it.
constexpr float kTurretRange = 6.5f;

platform::GameObject& BuildCameraAndLight() {
    auto& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0.0f, 15.0f, -11.0f});
    object.GetTransform().LookAt({0.0f, 0.0f, 1.5f});
    auto& camera = object.AddComponent<platform::Camera>();
    camera.fieldOfView = 58.0f;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 100.0f;
    camera.backgroundColor = {0.55f, 0.75f, 0.92f, 1.0f};
    // A taller phone sees more of the lane's length, never less of its width (the turrets).
    object.AddComponent<Quorvel::Camera::QvFitCameraWidth>().referenceFieldOfView = camera.fieldOfView;

    auto& light = GameObject::Create("Directional Light");
    light.GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    light.AddComponent<platform::Light>();
    return object;
}

// The three pointer controllers sit on the camera whose view they read; the sample's controls
// beside them turn their reports into play. They start switched off: the level's play wakes them.
PlayerControls& BuildControls(GameObject& camera, GameObject& player) {
    auto& select = camera.AddComponent<Quorvel::Controllers::QvClickToSelect>();
    select.tagToFilter = kTargetTag;
    select.isEnabled = false;
    auto& swipe = camera.AddComponent<Quorvel::Controllers::QvSwipeAndClickController>();
    swipe.tagFilter = false;  // a swipe anywhere throws; one that begins on a target picks it
    swipe.isEnabled = false;
    auto& hold = camera.AddComponent<Quorvel::Controllers::QvClickToHold>();
    hold.tagToFilter = kDraggableTag;
    hold.isEnabled = false;

    auto& hand = GameObject::Create("Hand", player.GetTransform());
    hand.GetTransform().SetLocalPosition({0.0f, 1.4f, 0.6f});
    auto& rest = GameObject::Create("Ball Rest");
    rest.GetTransform().SetPosition(kBallRest);
    auto& controls = camera.AddComponent<PlayerControls>();
    controls.hand = hand;
    controls.ballRest = rest;
    controls.ballTemplate = platform::Template{kBallTemplate};
    return controls;
}

void BuildTurrets() {
    int number = 1;
    for (const glm::vec3& spot : kTurretSpots) {
        auto& object = GameObject::Create("Turret " + std::to_string(number++));
        object.GetTransform().SetPosition(spot);
        auto& base = GameObject::Create("Model", object.GetTransform());
        base.GetTransform().SetLocalPosition({0.0f, 0.35f, 0.0f});
        MeshRenderer::AddTo(base, platform::Primitives::Cylinder(0.55f, 0.7f, 16), TurretMaterial());
        auto& muzzle = GameObject::Create("Muzzle", object.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});

        auto& rule = object.AddComponent<Quorvel::Search::QvSearchByDistance>();
        rule.searchType = Quorvel::Search::SearchType::Closest;
        rule.tagFilter = true;
        rule.tagToFilter = kTargetTag;
        rule.searchableRadius = kTurretRange;
        auto& search = object.AddComponent<Quorvel::Search::QvSearchableObject>();
        search.searchRule = rule;
        auto& turret = object.AddComponent<Turret>();
        turret.search = search;
        turret.muzzle = muzzle;
        turret.aimMarker = GameObject::Create("Aim Marker", object.GetTransform());
        turret.shellTemplate = platform::Template{kShellTemplate};
    }
}

void BuildArena() {
    auto& ground = GameObject::Create("Arena");
    MeshRenderer::AddTo(ground, platform::Primitives::Plane({kHalfWidth * 2.0f, kFarEnd - kNearEnd}), GroundMaterial());
    ground.GetTransform().SetPosition({0.0f, 0.0f, (kFarEnd + kNearEnd) * 0.5f});
    // A floor for balls that fall out of their throw; its top is the ground.
    auto& floor = ground.AddComponent<platform::BoxCollider>();
    floor.SetSize({kHalfWidth * 2.0f, 1.0f, kFarEnd - kNearEnd});
    floor.SetCenter({0.0f, -0.5f, 0.0f});

    auto* nav = platform::Engine::Current().FindService<platform::NavigationWorld>();
    if (!nav) {
        platform::Log::Error("Sample level: no navigation world, the targets will stand still");
        return;
    }
    // The lane is the whole walkable surface; a level loaded again replaces what the last one baked.
    nav->ClearShapes();
    nav->AddGroundRectangle({-kHalfWidth, kNearEnd}, {kHalfWidth, kFarEnd}, 0.0f);
    if (!nav->Bake()) platform::Log::Error("Sample level: the arena's navigation surface did not bake");
}

GameObject& BuildPlayer() {
    auto& player = GameObject::Create("Player");
    player.GetTransform().SetPosition(kPlayerSpot);
    auto& model = GameObject::Create("Model", player.GetTransform());
    model.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    MeshRenderer::AddTo(model, platform::Primitives::Cylinder(0.9f, 1.0f, 24), PlayerMaterial());
    return player;
}

std::vector<platform::Ref<Quorvel::Movement::QvSpawnableObject>> BuildGates() {
    std::vector<platform::Ref<Quorvel::Movement::QvSpawnableObject>> gates;
    int number = 1;
    for (float x : kGateColumns) {
        auto& gate = GameObject::Create("Gate " + std::to_string(number++));
        gate.GetTransform().SetPosition({x, 0.0f, kGateRow + 0.9f});
        MeshRenderer::AddTo(gate, platform::Primitives::Box({1.8f, 0.4f, 0.6f}), GateMaterial());
        // Targets step out in front of the gate, facing the player.
        auto& spawnPoint = GameObject::Create("Spawn Point", gate.GetTransform());
        spawnPoint.GetTransform().SetPosition({x, 0.0f, kGateRow});
        spawnPoint.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        auto& spawner = gate.AddComponent<Quorvel::Movement::QvSpawnableObject>();
        spawner.templatesToSpawn = {platform::Template{kTargetTemplate}};
        spawner.spawnAt = spawnPoint;
        gates.emplace_back(spawner);
    }
    return gates;
}

struct LevelInterface {
    GameObject* canvas = nullptr;
    GameObject* healthBars = nullptr;
};

LevelInterface BuildInterface() {
    GameObject& object = platform::Canvas::CreateScaled("Level Canvas", 5).GetGameObject();
    auto& bars = platform::RectTransform::Create("Health Bars", &object.GetTransform());
    bars.Stretch();
    // Hit texts rise over the bars.
    auto& texts = platform::RectTransform::Create("Hit Texts", &object.GetTransform());
    texts.Stretch();
    auto& launcher = texts.GetGameObject().AddComponent<Quorvel::Effects::QvHitTextLauncher>();
    launcher.hitTextTemplate = platform::Template{kHitTextTemplate};
    launcher.parent = texts.GetGameObject();
    return {&object, &bars.GetGameObject()};
}

}  // namespace

LevelSettings SettingsForLevel(int level) {
    if (level < 1 || level > kLevelCount) {
        platform::Log::Warning("Sample level: there is no level {}; playing the nearest one", level);
        level = std::clamp(level, 1, kLevelCount);
    }
    // Each level sends more targets, faster and closer together.
    switch (level) {
        case 1: return {.targets = 3, .targetSpeed = 1.2f, .spawnInterval = 4.0f, .targetHealth = 100.0f, .tutorial = true};
        case 2: return {.targets = 5, .targetSpeed = 1.5f, .spawnInterval = 3.0f, .targetHealth = 100.0f};
        default: return {.targets = 7, .targetSpeed = 1.8f, .spawnInterval = 2.5f, .targetHealth = 120.0f};
    }
}

LevelPlay& BuildLevel(int level) {
    RegisterTemplates();
    platform::Engine::Current().BeginBuild();
    const LevelSettings settings = SettingsForLevel(level);
    GameObject& camera = BuildCameraAndLight();
    BuildArena();
    GameObject& player = BuildPlayer();
    auto gates = BuildGates();
    BuildTurrets();
    LevelInterface interface = BuildInterface();
    if (settings.tutorial) BuildTutorial(interface.canvas->GetTransform());

    auto& play = GameObject::Create("Level Play").AddComponent<LevelPlay>();
    play.settings = settings;
    play.gates = std::move(gates);
    play.player = player;
    play.healthBars = interface.healthBars;
    BuildControls(camera, player).play = play;
    platform::Engine::Current().EndBuild();
    return play;
}

nlohmann::json DumpTargets() {
    nlohmann::json targets = nlohmann::json::array();
    auto* play = platform::Engine::TryCurrent() ? platform::FindObjectOfType<LevelPlay>() : nullptr;
    if (!play) return targets;
    for (Target* target : play->StandingTargets()) {
        targets.push_back({{"health", target->health ? target->health->CurrentHealth() : 0.0f},
                           {"selected", target->IsSelected()}});
    }
    return targets;
}

}  // namespace sample
