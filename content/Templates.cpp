/*
 * Turns template names into builder functions and hands them to the engine's template registry. A
 * builder receives a bare root object and adds the components, child objects and art that make it
 * a tower, a unit, an arrow, a particle burst or a floating interface element. Kinds that differ
 * only in a few settings share one builder, and small lambdas bind the level, unit kind or colour.
 * The builders pass the references of what they create on to gameplay components such as Tower and
 * FloatingHealth, so children are made first and wired afterwards.
 */
#include "content/Templates.h"

#include "battlefield/Tower.h"
#include "battlefield/TowerData.h"
#include "content/Definitions.h"
#include "content/Presentation.h"
#include "content/art/Materials.h"
#include "content/art/Models.h"
#include "content/art/Sounds.h"
#include "content/art/Sprites.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/RewardHolder.h"
#include "ui/SoundController.h"
#include "units/Agent.h"
#include "units/FloatingHealth.h"
#include "units/HitRenderer.h"
#include "units/SpawningEffect.h"
#include "units/UnitTemplates.h"

namespace tarnhold::content {
namespace {

using platform::GameObject;

// Both pointers are taken by value and moved on, so callers can pass the result of an art function
// directly. The returned renderer lets BuildTower list the body among the tower's renderers.
platform::MeshRenderer& AddModel(GameObject& object, platform::MeshPtr mesh, platform::MaterialPtr material) {
    return platform::MeshRenderer::AddTo(object, std::move(mesh), std::move(material));
}

// The template carries the player's definition of its kind and level; enemy tiles hand their own
// definition over when they build one.
const TowerSo* PlayerDefinition(TowerType kind, int level) {
    // The folder already narrows the search to one kind. The loop still compares the kind as well
    // as the level, so a definition filed under the wrong folder is not picked up.
    const char* folder = kind == TowerType::DinoTower ? kDinoTowersFolder : kAgentTowersFolder;
    for (const TowerSo* so : platform::Resources::LoadAll<TowerSo>(folder))
        if (so->towerData.towerId == level && so->towerData.towerType == kind) return so;
    // No match is not fatal: BuildTower logs it and leaves the tower without a definition.
    return nullptr;
}

// The root floats kTowerHeight above its tile, so every child and the collider subtract that
// height to be placed from the ground. An agent tower of level 2 is reckoned as 3.0 + 2 * 0.5 =
// 4.0 high, a dino tower of level 2 as 2.6 + 2 * 0.35 = 3.3.
void BuildTower(GameObject& root, TowerType kind, int level) {
    root.SetTag("Drag");
    auto& collider = root.AddComponent<platform::BoxCollider>();
    const float modelHeight = kind == TowerType::DinoTower ? 2.6f + 0.35f * static_cast<float>(level) : 3.0f + 0.5f * static_cast<float>(level);
    collider.SetSize({2.0f, modelHeight, 2.0f});
    // Half the height minus the root's own elevation puts the bottom of the box on the tile: for a
    // height of 4.0 the centre is 2.0 - kTowerHeight and the bottom -kTowerHeight.
    collider.SetCenter({0.0f, modelHeight * 0.5f - kTowerHeight, 0.0f});

    // The first child is the part the enemy side turns around; the spawn point turns with it so
    // units always leave through the door.
    auto& model = GameObject::Create("Model", root.GetTransform());
    model.GetTransform().SetLocalPosition({0.0f, -kTowerHeight, 0.0f});
    // Towers start in the player's blue; the mesh itself carries no side, so an enemy tower needs
    // only another material.
    auto& body = AddModel(model, art::TowerModel(kind, level), art::BlueBuilding());
    auto& spawnPoint = GameObject::Create("SpawnPoint", model.GetTransform());
    // The door is on the model's +Z face. At 1.8 the point lies outside the collider, whose front
    // face is at 1.0.
    spawnPoint.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.8f});
    auto& anchor = GameObject::Create("HealthAnchor", root.GetTransform());
    // The anchor hangs from the root and not from the model, so turning the model leaves it in
    // place, 0.4 above the reckoned height of the tower.
    anchor.GetTransform().SetLocalPosition({0.0f, modelHeight - kTowerHeight + 0.4f, 0.0f});

    auto& outline = root.AddComponent<platform::Outline>();
    outline.color = {1.0f, 0.9f, 0.3f, 1.0f};
    auto& tower = root.AddComponent<Tower>();
    // The level doubles as the towerId that is looked up. A null result is logged on the next line
    // and the rest of the tower is still built.
    tower.towerSo = PlayerDefinition(kind, level);
    if (!tower.towerSo) platform::Log::Error("Template {}: no definition of that kind and level in the catalogue", root.GetName());
    tower.spawnPoint = spawnPoint;
    tower.healthText = anchor;
    tower.renderers = {platform::Ref<platform::Renderer>(&body)};
    tower.outlineEffect = outline;
    root.AddComponent<SpawningEffect>();
}

// Picks the settings and art in BuildShippedUnit. A new kind needs a branch in the conditional
// chains there, because whatever is not a dino or an archer falls through to the soldier.
enum class UnitKind { Soldier, Archer, Dino };

// The shipped unit of a kind: the units' own settings dressed in the game's art, plus the body
// language that reads the unit's animation state.
void BuildShippedUnit(GameObject& root, UnitKind kind) {
    // Starts from the gameplay settings of the unit's kind and overwrites only the art fields
    // before BuildUnit assembles the object. The archer names its arrow through the same constant
    // that RegisterTemplates uses, so the two stay in step.
    const bool dino = kind == UnitKind::Dino;
    UnitBuild build = dino ? DinoBuild() : kind == UnitKind::Archer ? ArcherBuild(platform::Template{kArrowTemplate}) : SoldierBuild();
    build.bodyMesh = dino ? art::DinoBody() : kind == UnitKind::Archer ? art::ArcherBody() : art::SoldierBody();
    build.material = art::UnitMaterial();
    build.weaponMaterial = art::PlainMaterial();
    // The dino gets no weapon here; its weapon fields stay as DinoBuild returned them.
    if (kind == UnitKind::Soldier) build.weaponMesh = art::SoldierSword();
    if (kind == UnitKind::Archer) {
        build.weaponMesh = art::ArcherBow();
        build.arrowInHandMesh = art::ArrowModel();
    }
    // Both sides' textures go into the one build, in a normal and a hit version, so a single
    // template serves player and enemy units.
    build.playerAgentOriginal = art::PlayerUnitTexture();
    build.playerAgentHit = art::PlayerUnitHitTexture();
    build.agentOriginal = art::EnemyUnitTexture();
    build.agentHit = art::EnemyUnitHitTexture();
    Agent& unit = BuildUnit(root, build);

    // Has to follow BuildUnit: the lines below rely on it having set innerAgent, put an Animator
    // on that object and listed at least one hit renderer.
    GameObject* model = unit.innerAgent.Get();
    auto& pose = model->AddComponent<UnitPose>();
    pose.animator = model->GetComponent<platform::Animator>();
    pose.body = unit.hitRenderers.front()->GetGameObject();
    // The dino's body bobs and lunges half as far again as the smaller units'.
    pose.bobHeight = dino ? 0.12f : 0.08f;
    pose.lungeDistance = dino ? 0.45f : 0.3f;
}

void BuildShippedArrow(GameObject& root) {
    ArrowBuild build;
    build.mesh = art::ArrowModel();
    build.material = art::PlainMaterial();
    // The blue trail is the default. The mask set below has bits 8 and 9 on, 256 + 512 = 768,
    // which covers the player's towers and units and no other layer.
    build.trailMaterial = art::BlueArrowTrail();
    // Enemy units aim at the player's layers: their arrows get the red trail.
    build.agentRedTarget = platform::LayerMask((1u << kPlayerTowerLayer) | (1u << kPlayerUnitLayer));
    BuildArrow(root, build);
}

// A one-shot burst: `count` particles leave at time zero, at speeds between half of `speed` and
// the whole of it. A negative `gravity` makes them drift upwards, and a null `sound` leaves out
// the audio components altogether.
void BuildBurst(GameObject& root, glm::vec4 colourA, glm::vec4 colourB, int count, float speed, float gravity,
                platform::AudioClipPtr sound) {
    auto& particles = root.AddComponent<platform::ParticleSystem>();
    particles.SetSharedMaterial(art::ParticleMaterial());
    particles.duration = 0.3f;
    particles.startLifetime = {0.5f, 1.0f};
    particles.startSpeed = {speed * 0.5f, speed};
    particles.startSize = {0.2f, 0.45f};
    particles.startColorA = colourA;
    particles.startColorB = colourB;
    particles.gravityModifier = gravity;
    particles.endSizeFactor = 0.3f;
    particles.bursts = {{0.0f, count}};
    // The finished effect removes itself, so whoever spawns one need not keep track of it.
    particles.stopAction = platform::ParticleStopAction::Destroy;
    if (sound) {
        auto& source = root.AddComponent<platform::AudioSource>();
        source.SetClip(std::move(sound));
        source.SetVolume(0.7f);
        root.AddComponent<SoundController>().SetAudioSource(source);
    }
}

// A tower going up: a fireball in the side's colour and orange, big and slow enough to be seen from
// the camera's height, and a cloud of dark debris falling back around it.
void BuildExplosion(GameObject& root, glm::vec4 sideColour) {
    // BuildBurst sets its own lifetimes and sizes, so the explosion's larger values must be
    // written after it. A speed of 9.0 gives a fireball spreading at 4.5 to 9.0.
    BuildBurst(root, {1.0f, 0.6f, 0.15f, 1.0f}, sideColour, 90, 9.0f, 0.4f, art::ExplosionSound());
    auto& particles = *root.GetComponent<platform::ParticleSystem>();
    particles.startLifetime = {0.7f, 1.4f};
    particles.startSize = {0.5f, 1.1f};
    particles.endSizeFactor = 0.5f;
    // The debris needs an object of its own because its gravity, colours and sizes differ from
    // those of the system on the root.
    auto& debris = GameObject::Create("Debris", root.GetTransform());
    // Silent, because the root's burst already plays the explosion sound.
    BuildBurst(debris, {0.25f, 0.22f, 0.2f, 1.0f}, {0.5f, 0.45f, 0.4f, 1.0f}, 50, 7.0f, 1.6f, nullptr);
    auto& rubble = *debris.GetComponent<platform::ParticleSystem>();
    rubble.startLifetime = {0.9f, 1.6f};
    rubble.startSize = {0.25f, 0.6f};
}

void BuildHealthBar(GameObject& root) {
    // Sits directly in the floating canvas with its anchors at the top-left corner, as the bar's
    // follower expects.
    auto& rect = root.AddComponent<platform::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetSizeDelta({110.0f, 16.0f});
    platform::UiImage::AddTo(rect, art::WhiteSprite(), {0.1f, 0.1f, 0.12f, 0.85f}).SetRaycastTarget(false);
    auto& fillRect = platform::RectTransform::Create("Fill", &root.GetTransform());
    fillRect.Stretch();
    // On a stretched rectangle the size delta is added to the parent's size, so the fill measures
    // 104 x 10 inside the 110 x 16 bar and leaves a dark border.
    fillRect.SetSizeDelta({-6.0f, -6.0f});
    auto& fill = platform::UiImage::AddTo(fillRect, art::WhiteSprite(), {0.35f, 0.9f, 0.35f, 1.0f});
    // A filled image shows a part of itself according to its fill amount, so the bar can shrink
    // without its rectangle being resized. Neither image is a raycast target, so the bar does not
    // catch touches meant for the field.
    fill.SetType(platform::UiImage::Type::Filled);
    fill.SetFillMethod(platform::UiImage::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    auto& health = root.AddComponent<FloatingHealth>();
    health.fillerImage = fill;
}

// The label starts empty and stretches over the 220 x 70 root; RewardHolder gets the text
// reference through which a reward can be shown.
void BuildRewardHolder(GameObject& root) {
    auto& rect = root.AddComponent<platform::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetSizeDelta({220.0f, 70.0f});
    auto& labelRect = platform::RectTransform::Create("Label", &root.GetTransform());
    labelRect.Stretch();
    // Yellow on sand needs the dark rim to read.
    auto& text = labelRect.GetGameObject().AddComponent<OutlinedText>().SetUpLabel("", 44, {1.0f, 0.85f, 0.2f, 1.0f});
    auto& holder = root.AddComponent<RewardHolder>();
    holder.text = text;
}

}  // namespace

// Joins the kind's prefix and the level, so a dino tower of level 3 gives "DinoTower3". The level
// is not checked: only 1 to kTowerTemplateLevels have a template registered under the resulting
// name.
std::string TowerTemplateName(TowerType kind, int level) {
    return std::string(kind == TowerType::DinoTower ? "DinoTower" : "AgentTower") + std::to_string(level);
}

void RegisterTemplates(platform::Engine& engine) {
    platform::TemplateRegistry& templates = engine.Templates();
    // Two kinds at six levels give twelve tower templates. The lambda copies kind and level, since
    // the loop variables are gone by the time a builder is run later.
    for (TowerType kind : {TowerType::AgentTower, TowerType::DinoTower})
        for (int level = 1; level <= kTowerTemplateLevels; ++level)
            templates.Register(TowerTemplateName(kind, level), [kind, level](GameObject& root) { BuildTower(root, kind, level); });
    templates.Register(kSoldierTemplate, [](GameObject& root) { BuildShippedUnit(root, UnitKind::Soldier); });
    templates.Register(kArcherTemplate, [](GameObject& root) { BuildShippedUnit(root, UnitKind::Archer); });
    templates.Register(kDinoTemplate, [](GameObject& root) { BuildShippedUnit(root, UnitKind::Dino); });
    templates.Register(kArrowTemplate, BuildShippedArrow);
    templates.Register(kRedExplosionTemplate, [](GameObject& root) { BuildExplosion(root, {0.9f, 0.15f, 0.1f, 1.0f}); });
    templates.Register(kBlueExplosionTemplate, [](GameObject& root) { BuildExplosion(root, {0.3f, 0.55f, 1.0f, 1.0f}); });
    templates.Register(kMergeParticleTemplate, [](GameObject& root) {
        // The slight negative gravity lets the sparks of a merge float up instead of falling.
        BuildBurst(root, {1.0f, 0.95f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 30, 4.0f, -0.1f, art::MergeSound());
    });
    templates.Register(kHealthBarTemplate, BuildHealthBar);
    templates.Register(kRewardHolderTemplate, BuildRewardHolder);
}

}  // namespace tarnhold::content
