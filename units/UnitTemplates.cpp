/*
 * Assembles complete units and arrows from plain settings. A kind's build function fills a
 * UnitBuild, the caller may add art, and BuildUnit turns the result into components and child
 * objects under the given root. Components are created before the references that point at them
 * are stored, so the order of the steps in BuildUnit matters. Optional parts depend on the
 * settings alone: an arrow template makes the unit ranged, and a range of base offsets makes it
 * fly.
 */
#include "units/UnitTemplates.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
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
#include "ui/SoundController.h"

#include <cmath>

namespace tarnhold {

namespace {

// Every unit carries all three clips, so a template can switch its attack sound alone.
void AddAttackClips(UnitBuild& build) {
    build.swordSound = platform::Synth::Sword();
    build.arrowSound = platform::Synth::Arrow();
    build.roarSound = platform::Synth::Roar();
}

platform::MeshRenderer& AddMesh(platform::GameObject& object, platform::MeshPtr mesh, platform::MaterialPtr material) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

}  // namespace

// The tower reach is the slant hypot(2.0, 1.5) = 2.5 m between origins, which leaves 2 m along the
// ground.
UnitBuild SoldierBuild() {
    UnitBuild build;
    build.controller = SoldierController();
    build.fireRate = 1.4f;
    build.localAwarenessRadius = 5.5f;
    build.agentStoppingDistance = 2.2f;
    // With too short a reach the units crowding round a tower never get close enough to strike it.
    build.towerStoppingDistance = std::hypot(2.0f, kTowerOriginHeight);
    build.attackSound = AttackSounds::Sword;
    AddAttackClips(build);
    return build;
}

UnitBuild ArcherBuild(platform::Template arrowTemplate) {
    UnitBuild build;
    build.controller = ArcherController();
    build.fireRate = 1.2f;
    build.localAwarenessRadius = 5.5f;
    build.agentStoppingDistance = 5.0f;
    // Taken between origins, with no slant added: over a height of 1.5 m, 5 m leaves about 4.77 m
    // along the ground.
    build.towerStoppingDistance = 5.0f;
    build.arrowTemplate = std::move(arrowTemplate);
    build.attackSound = AttackSounds::Arrow;
    AddAttackClips(build);
    return build;
}

UnitBuild DinoBuild() {
    UnitBuild build;
    build.controller = DinoController();
    build.speed = 3.0f;
    build.radius = 0.55f;
    build.height = 1.6f;
    build.colliderRadius = 0.5f;
    build.fireRate = 1.2f;
    build.localAwarenessRadius = 5.0f;
    build.agentStoppingDistance = 2.5f;
    // The same slant as the soldier's with a longer ground reach: hypot(2.3, 1.5) is about 2.75 m.
    build.towerStoppingDistance = std::hypot(2.3f, kTowerOriginHeight);
    build.attackSound = AttackSounds::Roar;
    AddAttackClips(build);
    return build;
}

// Expects a root without these components, since each is added unconditionally. Art may be absent:
// Body still gets its renderer and HitRenderer, while the weapon and the arrow in hand get a
// renderer only when their mesh is given.
Agent& BuildUnit(platform::GameObject& root, const UnitBuild& build) {
    auto& collider = root.AddComponent<platform::CapsuleCollider>();
    collider.SetRadius(build.colliderRadius);
    collider.SetHeight(build.height);
    // Half the height puts the capsule's foot at the root's origin: a 1.6 m dino has its centre at
    // 0.8 m.
    collider.SetCenter({0.0f, build.height * 0.5f, 0.0f});

    auto& nav = root.AddComponent<platform::NavMeshAgent>();
    nav.speed = build.speed;
    nav.radius = build.radius;
    nav.height = build.height;
    nav.angularSpeed = build.angularSpeed;
    nav.updateRotation = false;  // the unit turns itself toward its path or its target

    // Sits on the root because the HitRenderer on Body searches its parents for it when none has
    // been set.
    auto& textures = root.AddComponent<TexturesManager>();
    textures.playerAgentOriginal = build.playerAgentOriginal;
    textures.agentOriginal = build.agentOriginal;
    textures.playerAgentHit = build.playerAgentHit;
    textures.agentHit = build.agentHit;

    auto& source = root.AddComponent<platform::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetVolume(build.volume);
    auto& sound = root.AddComponent<AgentSoundManager>();
    sound.audioSource = source;
    sound.swordSound = build.swordSound;
    sound.arrowSound = build.arrowSound;
    sound.roarSound = build.roarSound;
    sound.attackSoundToPlay = build.attackSound;
    // Silent from the start while the player has sound off, as every sound source is.
    root.AddComponent<SoundController>().SetAudioSource(source);

    // Must stay ahead of ArrowSpawnPoint, the root's other child, to remain the first one.
    platform::GameObject& model = platform::GameObject::Create("Model", root.GetTransform());
    auto& animator = model.AddComponent<platform::Animator>();
    animator.SetController(build.controller);
    // Its agent reference is filled in further down, once the Agent exists.
    auto& receiver = model.AddComponent<AnimationEventsReceiver>();

    platform::GameObject& bodyObject = platform::GameObject::Create("Body", model.GetTransform());
    auto& body = AddMesh(bodyObject, build.bodyMesh, build.material);
    bodyObject.AddComponent<HitRenderer>().rend = body;
    // The weapon gets no HitRenderer, so the hit flash changes the body's renderer and leaves the
    // weapon's look alone.
    if (build.weaponMesh) AddMesh(platform::GameObject::Create("Weapon", bodyObject.GetTransform()), build.weaponMesh, build.weaponMaterial);

    auto& animations = root.AddComponent<AnimationsManager>();
    animations.animator = animator;

    auto& unit = root.AddComponent<Agent>();
    unit.agent = nav;
    unit.animationManager = animations;
    unit.innerAgent = model;
    unit.renderers = {platform::Ref<platform::Renderer>(&body)};
    unit.localAwarenessRadius = build.localAwarenessRadius;
    unit.towerStoppingDistance = build.towerStoppingDistance;
    unit.agentStoppingDistance = build.agentStoppingDistance;
    unit.deathDelay = build.deathDelay;
    unit.doNotRotateInnerAgent = build.doNotRotateInnerAgent;
    unit.fireRate = build.fireRate;
    receiver.agent = unit;

    // The template alone decides this, not the attack sound or the controller. A ranged unit also
    // needs a controller whose attack clip has the EnableWeaponInHand event, as the archer's does
    // at 0.15 s, because the arrow in hand starts inactive.
    if (build.arrowTemplate.IsSet()) {
        platform::GameObject& inHand = platform::GameObject::Create("ArrowInHand", bodyObject.GetTransform());
        inHand.GetTransform().SetLocalPosition(build.arrowInHandPosition);
        if (build.arrowInHandMesh) AddMesh(inHand, build.arrowInHandMesh, build.weaponMaterial);
        inHand.SetActive(false);
        unit.weaponInHand = inHand;
        // Hangs from the root rather than the model, so moving or turning the model within the
        // unit does not shift the point.
        platform::GameObject& point = platform::GameObject::Create("ArrowSpawnPoint", root.GetTransform());
        point.GetTransform().SetLocalPosition(build.arrowPoint);
        auto& spawner = root.AddComponent<ArrowSpawner>();
        spawner.arrowTemplate = build.arrowTemplate;
        spawner.arrowSpawnPoint = point;
    }
    // With the defaults, 0 and 0, the unit gets no helper and its base offset is left as it was. A
    // flying unit starts at the lowest offset and, while alive, stays there until MinToMax is
    // called, because both direction flags begin false.
    if (build.maxBaseOffset > build.minBaseOffset) {
        nav.baseOffset = build.minBaseOffset;
        auto& flying = model.AddComponent<FlyingHelper>();
        flying.agent = unit;
        flying.minBaseOffset = build.minBaseOffset;
        flying.maxBaseOffset = build.maxBaseOffset;
    }
    // Kept to the end, when the HitRenderer, TexturesManager and AgentSoundManager these calls are
    // named for are all in place.
    unit.AssignHitRenderers();
    unit.AssignTexturesManager();
    unit.AssignSoundManager();
    return unit;
}

Arrow& BuildArrow(platform::GameObject& root, const ArrowBuild& build) {
    if (build.mesh) AddMesh(root, build.mesh, build.material);
    auto& trail = root.AddComponent<platform::TrailRenderer>();
    // At the default 14 m/s, a quarter of a second of trail is about 3.5 m long.
    trail.time = 0.25f;
    trail.startWidth = 0.08f;
    trail.SetSharedMaterial(build.trailMaterial);
    // Starts off to match activateTrailAfter: at the default speed, 0.05 s is 0.7 m of flight
    // without a trail.
    trail.SetEnabled(false);

    auto& arrow = root.AddComponent<Arrow>();
    arrow.speed = build.speed;
    // With the defaults, 2 s at 14 m/s limits an arrow to about 28 m of flight.
    arrow.destroyAfter = build.destroyAfter;
    arrow.activateTrailAfter = build.activateTrailAfter;
    arrow.agentRedTarget = build.agentRedTarget;
    arrow.trailRenderer = trail;
    return arrow;
}

}  // namespace tarnhold
