#pragma once
// Assembly of unit and arrow templates. Content registers a template per unit kind whose builder
// calls BuildUnit with that kind's settings and art; tests and benchmarks build the same units
// without art. Every unit comes out laid out the same way:
//
//   <root>            Agent, NavMeshAgent, CapsuleCollider, AnimationsManager, TexturesManager,
//                     AgentSoundManager + AudioSource, ArrowSpawner (ranged), FlyingHelper (flying)
//     Model           the inner model: Animator, AnimationEventsReceiver, MeshRenderer, HitRenderer
//       Weapon        weaponInHand (MeshRenderer when a mesh is given)
//       ArrowPoint    where arrows appear (ranged only)
//
// "Model" is the root's first child, so a unit's explosion appears at its model.

#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Templates.h"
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

struct UnitBuild {
    std::shared_ptr<const platform::AnimatorController> controller;
    // Navigation (metres, metres per second, metres per second squared).
    float speed = 3.5f;
    float acceleration = 8.0f;
    float radius = 0.4f;
    float height = 1.2f;
    // Combat.
    float fireRate = 1.0f;
    float localAwarenessRadius = 5.0f;
    float towerStoppingDistance = 5.0f;
    /// Melee units stop a little beyond arm's length so that several fit round one enemy; closer,
    /// the ones behind keep pushing and steering through the crowd without ever striking.
    float agentStoppingDistance = 2.5f;
    float deathDelay = 2.0f;
    bool doNotRotateInnerAgent = false;
    /// Set: the unit fires arrows of this template. Unset: melee.
    platform::Template arrowTemplate;
    /// Where arrows appear, relative to the unit.
    glm::vec3 arrowPoint{0.0f, 1.0f, 0.4f};
    /// The weapon starts hidden (an arrow shown only while drawing).
    bool weaponStartsHidden = false;
    // Flight: a FlyingHelper between these base offsets when maxBaseOffset > minBaseOffset.
    float minBaseOffset = 0.0f;
    float maxBaseOffset = 0.0f;
    // Sound.
    AttackSounds attackSound = AttackSounds::None;
    platform::AudioClipPtr swordSound;
    platform::AudioClipPtr arrowSound;
    platform::AudioClipPtr roarSound;
    // Art (all optional).
    platform::MeshPtr bodyMesh;
    platform::MeshPtr weaponMesh;
    platform::MaterialPtr material;
    platform::ImagePtr playerAgentOriginal;
    platform::ImagePtr agentOriginal;
    platform::ImagePtr playerAgentHit;
    platform::ImagePtr agentHit;
};

/// Settings of the three kinds (no art; the archer fires `arrowTemplate`).
UnitBuild SoldierBuild();
UnitBuild ArcherBuild(platform::Template arrowTemplate);
UnitBuild DinoBuild();

/// Builds a unit on a template's root object and returns its Agent.
Agent& BuildUnit(platform::GameObject& root, const UnitBuild& build);

struct ArrowBuild {
    float speed = 12.0f;
    float destroyAfter = 2.0f;
    float radius = 0.3f;
    glm::vec3 offset{0.0f, 0.0f, 0.4f};
    /// The enemy side's target layers: arrows aimed at them trail red.
    std::uint32_t agentRedTarget = 0;
    bool useYRot = true;
    platform::MeshPtr mesh;
    platform::MaterialPtr material;
};

/// Builds an arrow (a trail child included) on a template's root object.
Arrow& BuildArrow(platform::GameObject& root, const ArrowBuild& build);

}  // namespace tarnhold
