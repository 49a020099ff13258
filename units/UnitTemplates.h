#pragma once
// The one assembly of unit and arrow templates. Content registers a template per unit kind whose
// builder calls BuildUnit with that kind's settings (SoldierBuild, ArcherBuild, DinoBuild) and its
// art; tests and benchmarks build the same kinds from the same settings, with or without art, so
// what they measure is what the game ships. Every unit comes out laid out the same way:
//
//   <root>             Agent, NavMeshAgent, CapsuleCollider, AnimationsManager, TexturesManager,
//                      AudioSource + AgentSoundManager + SoundController, ArrowSpawner (ranged)
//     Model            the inner model: Animator, AnimationEventsReceiver, FlyingHelper (flying)
//       Body           MeshRenderer + HitRenderer: the part that shows the side and flashes
//         Weapon       the weapon's mesh, when one is given
//         ArrowInHand  weaponInHand of ranged units: shown by the attack clip while drawing
//     ArrowSpawnPoint  where arrows appear (ranged only)
//
// "Model" is the root's first child, so a unit's explosion appears at its model.

#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Templates.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "units/AgentSoundManager.h"

#include <glm/glm.hpp>

#include <memory>

namespace platform {
class GameObject;
}

namespace tarnhold {

class Agent;
class Arrow;

/// Metres a tower's origin stands above the ground (the towers' offset over their tiles). Units
/// measure their distance to a tower between origins, so a melee unit's reach to a tower is the
/// slant over this height.
inline constexpr float kTowerOriginHeight = 1.5f;

struct UnitBuild {
    std::shared_ptr<const platform::AnimatorController> controller;
    // Navigation (metres, metres per second, degrees per second).
    float speed = 3.5f;
    float radius = 0.4f;
    float height = 1.3f;
    float angularSpeed = 360.0f;
    /// Radius of the hit capsule, metres; it stands `height` tall on the ground.
    float colliderRadius = 0.35f;
    // Combat (metres, attacks per second, seconds).
    float fireRate = 1.4f;
    float localAwarenessRadius = 5.5f;
    float towerStoppingDistance = 2.5f;
    float agentStoppingDistance = 2.2f;
    float deathDelay = 2.0f;
    bool doNotRotateInnerAgent = false;
    /// Set: the unit fires arrows of this template from `arrowPoint`. Unset: melee.
    platform::Template arrowTemplate;
    glm::vec3 arrowPoint{0.0f, 0.9f, 0.4f};
    // Flight: a FlyingHelper between these base offsets when maxBaseOffset > minBaseOffset.
    float minBaseOffset = 0.0f;
    float maxBaseOffset = 0.0f;
    // Sound: the unit's own volume, 0..1; the sound setting mutes it without changing it.
    AttackSounds attackSound = AttackSounds::None;
    float volume = 0.6f;
    platform::AudioClipPtr swordSound;
    platform::AudioClipPtr arrowSound;
    platform::AudioClipPtr roarSound;
    // Art (all optional).
    platform::MeshPtr bodyMesh;
    platform::MaterialPtr material;
    platform::MeshPtr weaponMesh;
    /// Ranged units: the arrow drawn in hand (shown only while drawing).
    platform::MeshPtr arrowInHandMesh;
    glm::vec3 arrowInHandPosition{-0.2f, 0.78f, 0.22f};
    platform::MaterialPtr weaponMaterial;
    platform::ImagePtr playerAgentOriginal;
    platform::ImagePtr agentOriginal;
    platform::ImagePtr playerAgentHit;
    platform::ImagePtr agentHit;
};

/// The shipped settings of the three kinds, without art; the archer fires `arrowTemplate`.
UnitBuild SoldierBuild();
UnitBuild ArcherBuild(platform::Template arrowTemplate);
UnitBuild DinoBuild();

/// Builds a unit on a template's root object and returns its Agent.
Agent& BuildUnit(platform::GameObject& root, const UnitBuild& build);

/// The shipped arrow's settings are the defaults.
struct ArrowBuild {
    /// Metres per second and seconds of flight.
    float speed = 14.0f;
    float destroyAfter = 2.0f;
    /// Seconds before the trail shows, so it does not streak from the bow's origin.
    float activateTrailAfter = 0.05f;
    /// The player's target layers seen from the enemy side: arrows aimed at them trail red.
    platform::LayerMask agentRedTarget;
    platform::MeshPtr mesh;
    platform::MaterialPtr material;
    platform::MaterialPtr trailMaterial;
};

/// Builds an arrow (its trail included) on a template's root object.
Arrow& BuildArrow(platform::GameObject& root, const ArrowBuild& build);

}  // namespace tarnhold
