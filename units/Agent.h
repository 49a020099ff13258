#pragma once
// Agent: one unit on the battlefield, a soldier, an archer or a dino that a tower spawns during a
// battle. It walks with its NavMeshAgent, picks the nearest enemy unit inside its awareness radius
// or else the nearest enemy tower, stops at a fixed distance, attacks on the beat of its attack
// clip (the clip's `Shoot` event calls Shoot), takes damage, flashes when hit, pays the player's
// coins for each of the player's attacks and dies with its side's explosion.
//
// Both sides use this one component; the side is the base it is assigned to and the physics layers
// its tower's TowerData gives it.
//
// Set-up by Tower::SpawnAgent, in this order: SetHealth, SetDamage, SetLayer, SetTargetLayer,
// InIt (first tower search, before the unit's first frame and before its side is known),
// AssignAgentTower, Tower::AddAgent, AssignAgentBase and, for a player tower, SetReward.
//
// Lifecycle:
//   Start       property block, default speed, the ArrowSpawner on the same object (none: melee),
//               fire rate handed to the animation control, the battle's current speed factor
//   OnEnable    EndOfBattle on OnBattleComplete, OnFastForwardValueChanged on the hub's
//               OnFastForwardValueChanged; OnDisable removes both and ends a running hit flash
//   FixedUpdate search and movement while active (_localAwareness) and alive
//   LateUpdate  facing: the whole unit while attacking, or the inner model while running
//
// Death: navigation stopped and disabled, Death animation, the unit leaves its tower's list,
// AgentEvent Death on the framework bus, DestroyMe after `deathDelay` seconds. A dead unit keeps
// its collider until it is removed; other units' searches skip it because its health is 0.

#include "battlefield/TowerData.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectHeap.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Image.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace platform {
class Collider;
class GameObject;
class NavMeshAgent;
class Renderer;
}  // namespace platform

namespace tarnhold {

class AgentSoundManager;
class AnimationsManager;
class ArrowSpawner;
class Base;
class HitRenderer;
class TexturesManager;
class Tower;

class Agent final : public platform::Component {
    // What PrefetchFor reads comes first, within the lines the engine's walk has already asked for,
    // so that the hint itself does not wait for memory.
    platform::Ref<Agent> _agentDestination;
    /// Where the target unit and its transform were when it was chosen, and the inner model's
    /// transform as FaceTarget last found it: addresses to prefetch, never read through (the Refs
    /// say whether those objects still exist).
    const Agent* _targetSeen = nullptr;
    const int* _targetHealthSeen = nullptr;  // taken while the target lived: it may be gone since
    const platform::Transform* _targetPoseSeen = nullptr;
    const platform::Transform* _innerPoseSeen = nullptr;

public:
    /// Radius and result capacity of the tower search (metres, colliders).
    static constexpr float kTowerSearchRadius = 50.0f;
    static constexpr int kTowerSearchCapacity = 1000;
    /// Result capacity of the search for enemy units.
    static constexpr int kAgentSearchCapacity = 100;
    /// Seconds the hit texture shows, then seconds before another hit may flash again.
    static constexpr float kHitShowSeconds = 0.25f;
    static constexpr float kHitRecoverSeconds = 0.5f;

    // --- Set in the template (script defaults) ---
    /// Moves the unit.
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<AnimationsManager> animationManager;
    /// Radius of the search for enemy units, metres.
    float localAwarenessRadius = 5.0f;
    /// Distance at which the unit stops and attacks a tower / a unit, metres.
    float towerStoppingDistance = 5.0f;
    float agentStoppingDistance = 5.0f;
    /// Seconds between death and removal.
    float deathDelay = 2.0f;
    // Both lists come from the object pool, as the unit itself: a unit spawned in the middle of a
    // battle takes the storage of one that died.
    /// Renderers that show the unit's side texture.
    platform::PoolVector<platform::Ref<platform::Renderer>> renderers;
    /// Renderers that flash on a hit.
    platform::PoolVector<platform::Ref<HitRenderer>> hitRenderers;
    platform::Ref<TexturesManager> texturesManager;
    platform::Ref<AgentSoundManager> agentSoundManager;
    /// Inner model that turns toward the path while running.
    platform::Ref<platform::GameObject> innerAgent;
    /// True: the whole unit turns toward its path while attacking and the inner model never turns.
    /// False: only the inner model turns, and only while running.
    bool doNotRotateInnerAgent = false;
    /// Optional weapon shown and hidden by clip events.
    platform::Ref<platform::GameObject> weaponInHand;
    /// Attacks per second, handed to the animation controller (waiting time 1 / fireRate).
    float fireRate = 1.0f;

    // --- Read-only values ---
    platform::NavMeshAgent* NavAgent() const;
    /// Hit points as a float.
    float Health() const { return static_cast<float>(_health); }
    int Damage() const { return _damage; }
    int Reward() const { return _reward; }
    platform::LayerMask TargetLayer() const { return _targetLayer; }
    bool LocalAwareness() const { return _localAwareness; }
    bool IsTowerDestination() const { return _isTowerDestination; }
    bool IsAgentDestination() const { return _isAgentDestination; }
    bool HitRoutineRunning() const { return _hitRoutineRunning; }
    float DefaultAgentSpeed() const { return _defaultAgentSpeed; }
    float DefaultAgentAcceleration() const { return _defaultAgentAcceleration; }
    Tower* TowerDestination() const;
    Agent* AgentDestination() const;
    platform::GameObject* CurrentDestination() const;
    Tower* AgentTower() const;
    Base* AgentBase() const;
    const TowerData& AgentTowerData() const { return _agentTowerData; }
    ArrowSpawner* GetArrowSpawner() const;
    /// The unit's base is the enemy base (false while no base is assigned).
    bool IsEnemy() const;

    // --- Operations ---
    /// First tower search.
    void InIt();
    /// Stores the tower and copies its TowerData.
    void AssignAgentTower(Tower* tower);
    /// Stores the base, tells the textures manager the side and shows the side's texture.
    void AssignAgentBase(Base* agentBase);
    void SetHealth(int health) { _health = health; }
    void SetDamage(int damage) { _damage = damage; }
    void SetReward(int reward) { _reward = reward; }
    /// The unit's object goes on the physics layer numbered `layer` (0 to 31).
    void SetLayer(int layer);
    void SetTargetLayer(platform::LayerMask targetLayer) { _targetLayer = targetLayer; }
    /// Writes the texture to "_BaseMap" and "_EmissionMap" of the unit's override block and applies
    /// it to every renderer in `renderers`.
    void SetTexture(const platform::ImagePtr& texture);
    /// One attack on the current target; called by the attack clip's `Shoot` event.
    void Shoot();
    /// Damage from an attacker or an arrow; ignored once the health is 0.
    void ReceiveDamage(int damage);
    void EnableWeaponInHand();
    void DisableWeaponInHand();
    /// The battle is decided: stand idle without targets.
    void EndOfBattle();
    /// Navigation speed and animation speed follow GameManager::FastForward, and the navigation
    /// acceleration its square, so a unit halts within the same distance at every speed.
    void OnFastForwardValueChanged();
    /// Removal after death, with the side's explosion at the first child.
    void DestroyMe();
    /// Finds the nearest living enemy tower within 50 m and walks to it. With no collider in range at
    /// all it asks GameManager::GameCompleteCheck and keeps searching; with colliders but no living
    /// tower it asks the same and leaves its active flag as it was.
    void FindTower();
    /// Picks the nearest living enemy unit within the awareness radius (ties: the earlier overlap
    /// result), keeping a living target even beyond the radius. A unit that has struck its current
    /// tower looks only as far as its reach (agentStoppingDistance), and first answers the living
    /// enemy unit that last attacked it, wherever that stands. A change of target halts the unit
    /// and asks for Idle; the physics step then sets it moving or attacking again. A search that
    /// changes nothing leaves the animation alone, so the pause between attacks keeps running.
    void FindAgent();
    /// The unit has struck its current tower target, which still stands.
    bool HoldsTower() const;
    /// An enemy unit attacks this one (called as the attack is made, before an arrow lands).
    void NoticeAttack(Agent& attacker);
    /// The living enemy unit that attacked this one last, or none.
    Agent* LastAttacker() const;
    /// While attacking, with doNotRotateInnerAgent: the unit turns toward the steering target at
    /// 15 x frame time. Standing on the steering target (no direction) it keeps its heading.
    void FaceTargetImmediately();
    /// While running, without doNotRotateInnerAgent: the inner model's rotation is the unit's own
    /// turned toward the steering target by 5 x frame time.
    void FaceTarget();

    // --- Template set-up ---
    /// hitRenderers := every HitRenderer in the unit's children.
    void AssignHitRenderers();
    /// texturesManager := the TexturesManager on the unit itself.
    void AssignTexturesManager();
    /// agentSoundManager := the AgentSoundManager on the unit itself.
    void AssignSoundManager();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void PrefetchFor(platform::FrameCall call) const override;

private:
    platform::Routine HitRoutine();
    void AttackTarget(platform::GameObject& target, Agent* agentTarget, Tower* towerTarget);
    /// Direction to the navigation agent's steering target seen from `from`, flat, unit or zero.
    glm::vec3 SteeringDirection(const glm::vec3& from) const;
    void Retarget(Agent* target);
    void SetStopped(bool stopped);
    void SetDestination(const glm::vec3& position);
    void RequestIdle();
    void RequestRun();
    void RequestAttack();
    void RequestDeath();
    void CallGameCompleteCheck();

    platform::Ref<Base> _agentBase;
    platform::Ref<Tower> _towerDestination;
    platform::Ref<platform::GameObject> _currentDestination;
    bool _isTowerDestination = false;
    bool _isAgentDestination = false;
    /// The tower this unit has stood at and struck; kept while it is the tower target.
    platform::Ref<Tower> _struckTower;
    platform::Ref<Agent> _attacker;
    platform::Ref<Tower> _agentTower;
    TowerData _agentTowerData;
    int _health = 0;
    int _damage = 0;
    int _reward = 0;
    platform::LayerMask _targetLayer;
    bool _localAwareness = false;
    platform::Ref<ArrowSpawner> _arrowSpawner;
    float _defaultAgentSpeed = 0.0f;
    float _defaultAgentAcceleration = 0.0f;
    std::optional<platform::MaterialPropertyBlock> _propertyBlock;
    bool _hitRoutineRunning = false;
    platform::RoutineHandle _hitRoutine;
};

}  // namespace tarnhold
