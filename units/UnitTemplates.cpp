#include "units/UnitTemplates.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "units/Agent.h"
#include "units/AnimationEventsReceiver.h"
#include "units/AnimationsManager.h"
#include "units/Arrow.h"
#include "units/ArrowSpawner.h"
#include "units/FlyingHelper.h"
#include "units/HitRenderer.h"
#include "units/TexturesManager.h"
#include "units/UnitControllers.h"

namespace tarnhold {

UnitBuild SoldierBuild() {
    UnitBuild build;
    build.controller = SoldierController();
    build.fireRate = 1.0f;
    build.agentStoppingDistance = 2.5f;
    build.attackSound = AttackSounds::Sword;
    return build;
}

UnitBuild ArcherBuild(platform::Template arrowTemplate) {
    UnitBuild build;
    build.controller = ArcherController();
    build.fireRate = 0.8f;
    build.agentStoppingDistance = 6.0f;
    build.towerStoppingDistance = 7.0f;
    build.localAwarenessRadius = 7.0f;
    build.arrowTemplate = std::move(arrowTemplate);
    build.weaponStartsHidden = true;
    build.attackSound = AttackSounds::Arrow;
    return build;
}

UnitBuild DinoBuild() {
    UnitBuild build;
    build.controller = DinoController();
    build.speed = 3.0f;
    build.radius = 0.6f;
    build.height = 1.6f;
    build.fireRate = 0.7f;
    build.agentStoppingDistance = 3.0f;
    build.attackSound = AttackSounds::Roar;
    return build;
}

Agent& BuildUnit(platform::GameObject& root, const UnitBuild& build) {
    auto& nav = root.AddComponent<platform::NavMeshAgent>();
    nav.speed = build.speed;
    nav.acceleration = build.acceleration;
    nav.radius = build.radius;
    nav.height = build.height;

    auto& collider = root.AddComponent<platform::CapsuleCollider>();
    collider.SetRadius(build.radius);
    collider.SetHeight(build.height);
    collider.SetCenter({0.0f, build.height * 0.5f, 0.0f});

    auto& textures = root.AddComponent<TexturesManager>();
    textures.playerAgentOriginal = build.playerAgentOriginal;
    textures.agentOriginal = build.agentOriginal;
    textures.playerAgentHit = build.playerAgentHit;
    textures.agentHit = build.agentHit;

    auto& source = root.AddComponent<platform::AudioSource>();
    source.SetPlayOnAwake(false);
    auto& sound = root.AddComponent<AgentSoundManager>();
    sound.audioSource = &source;
    sound.attackSoundToPlay = build.attackSound;
    sound.swordSound = build.swordSound;
    sound.arrowSound = build.arrowSound;
    sound.roarSound = build.roarSound;

    platform::GameObject& model = platform::GameObject::Create("Model", root.GetTransform());
    auto& animator = model.AddComponent<platform::Animator>();
    animator.SetController(build.controller);
    auto& body = model.AddComponent<platform::MeshRenderer>();
    body.SetMesh(build.bodyMesh);
    body.SetSharedMaterial(build.material);
    auto& hit = model.AddComponent<HitRenderer>();
    hit.rend = &body;
    hit.SetTexturesManager(&textures);

    platform::GameObject& weapon = platform::GameObject::Create("Weapon", model.GetTransform());
    if (build.weaponMesh) {
        auto& weaponRenderer = weapon.AddComponent<platform::MeshRenderer>();
        weaponRenderer.SetMesh(build.weaponMesh);
        weaponRenderer.SetSharedMaterial(build.material);
    }
    if (build.weaponStartsHidden) weapon.SetActive(false);

    auto& animations = root.AddComponent<AnimationsManager>();
    animations.animator = &animator;

    auto& unit = root.AddComponent<Agent>();
    unit.agent = &nav;
    unit.animationManager = &animations;
    unit.localAwarenessRadius = build.localAwarenessRadius;
    unit.towerStoppingDistance = build.towerStoppingDistance;
    unit.agentStoppingDistance = build.agentStoppingDistance;
    unit.deathDelay = build.deathDelay;
    unit.renderers = {platform::Ref<platform::Renderer>(&body)};
    unit.hitRenderers = {platform::Ref<HitRenderer>(&hit)};
    unit.texturesManager = &textures;
    unit.agentSoundManager = &sound;
    unit.innerAgent = &model;
    unit.doNotRotateInnerAgent = build.doNotRotateInnerAgent;
    unit.weaponInHand = &weapon;
    unit.fireRate = build.fireRate;

    auto& receiver = model.AddComponent<AnimationEventsReceiver>();
    receiver.agent = &unit;

    if (build.arrowTemplate.IsSet()) {
        platform::GameObject& point = platform::GameObject::Create("ArrowPoint", model.GetTransform());
        point.GetTransform().SetLocalPosition(build.arrowPoint);
        auto& spawner = root.AddComponent<ArrowSpawner>();
        spawner.arrowTemplate = build.arrowTemplate;
        spawner.arrowSpawnPoint = &point;
    }
    if (build.maxBaseOffset > build.minBaseOffset) {
        nav.baseOffset = build.minBaseOffset;
        auto& flying = model.AddComponent<FlyingHelper>();
        flying.agent = &unit;
        flying.minBaseOffset = build.minBaseOffset;
        flying.maxBaseOffset = build.maxBaseOffset;
    }
    return unit;
}

Arrow& BuildArrow(platform::GameObject& root, const ArrowBuild& build) {
    if (build.mesh) {
        auto& renderer = root.AddComponent<platform::MeshRenderer>();
        renderer.SetMesh(build.mesh);
        renderer.SetSharedMaterial(build.material);
    }
    platform::GameObject& tail = platform::GameObject::Create("Trail", root.GetTransform());
    auto& trail = tail.AddComponent<platform::TrailRenderer>();
    trail.time = 0.25f;
    trail.startWidth = 0.08f;

    auto& arrow = root.AddComponent<Arrow>();
    arrow.speed = build.speed;
    arrow.destroyAfter = build.destroyAfter;
    arrow.radius = build.radius;
    arrow.offset = build.offset;
    arrow.agentRedTarget = build.agentRedTarget;
    arrow.useYRot = build.useYRot;
    arrow.trailRenderer = &trail;
    return arrow;
}

}  // namespace tarnhold
