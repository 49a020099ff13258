#include "units/Agent.h"

#include "battlefield/Base.h"
#include "battlefield/Tower.h"
#include "framework/events/AgentEvent.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "units/AgentSoundManager.h"
#include "units/AnimationsManager.h"
#include "units/Arrow.h"
#include "units/ArrowSpawner.h"
#include "units/HitRenderer.h"
#include "units/TexturesManager.h"
#include "ui/RewardInfoSpawner.h"


#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace tarnhold {

namespace {

// Search buffers are shared by every unit: searches run one at a time on the main thread, and a
// thousand-slot buffer per unit would cost more memory than the units themselves.
std::array<platform::Collider*, Agent::kTowerSearchCapacity>& TowerSearchBuffer() {
    static std::array<platform::Collider*, Agent::kTowerSearchCapacity> buffer{};
    return buffer;
}

std::array<platform::Collider*, Agent::kAgentSearchCapacity>& AgentSearchBuffer() {
    static std::array<platform::Collider*, Agent::kAgentSearchCapacity> buffer{};
    return buffer;
}

// Coins pile up without limit (the developer purse starts at the largest amount), so a payment
// stops at the largest stored value instead of wrapping round to a debt.
int AddCoins(int amount, int reward) {
    const std::int64_t sum = static_cast<std::int64_t>(amount) + reward;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// --- Read-only values ---

platform::NavMeshAgent* Agent::NavAgent() const { return agent.Get(); }
Tower* Agent::TowerDestination() const { return _towerDestination.Get(); }
Agent* Agent::AgentDestination() const { return _agentDestination.Get(); }
platform::GameObject* Agent::CurrentDestination() const { return _currentDestination.Get(); }
Tower* Agent::AgentTower() const { return _agentTower.Get(); }
Base* Agent::AgentBase() const { return _agentBase.Get(); }
ArrowSpawner* Agent::GetArrowSpawner() const { return _arrowSpawner.Get(); }

bool Agent::IsEnemy() const {
    const Base* base = _agentBase.Get();
    return base && base->IsEnemyBase;
}

// --- Engine callbacks ---

void Agent::Start() {
    if (!_propertyBlock) _propertyBlock.emplace();
    if (platform::NavMeshAgent* nav = agent.Get()) {
        _defaultAgentSpeed = nav->speed;
        _defaultAgentAcceleration = nav->acceleration;
    }
    _arrowSpawner = GetGameObject().GetComponent<ArrowSpawner>();
    if (AnimationsManager* animations = animationManager.Get()) animations->SetFireRate(fireRate);
    // A unit joins the battle at its current speed. Towers spawn faster at once when the speed
    // goes up; units that kept walking and striking at the normal pace were outnumbered by their
    // own reinforcements, met the other side's in the middle for ever and never reached a tower.
    OnFastForwardValueChanged();
}

void Agent::OnEnable() {
    if (auto hub = GameplayEvents::Instance()) {
        hub->OnBattleComplete += {this, &Agent::EndOfBattle};
        hub->OnFastForwardValueChanged += {this, &Agent::OnFastForwardValueChanged};
    }
}

void Agent::OnDisable() {
    if (auto hub = GameplayEvents::Instance()) {
        hub->OnBattleComplete -= {this, &Agent::EndOfBattle};
        hub->OnFastForwardValueChanged -= {this, &Agent::OnFastForwardValueChanged};
    }
    if (_hitRoutineRunning) {
        StopRoutine(_hitRoutine);
        _hitRoutine = {};
        _hitRoutineRunning = false;
    }
}

void Agent::FixedUpdate() {
    if (!_localAwareness || _health <= 0) return;
    FindAgent();

    if (Agent* target = _agentDestination.Get()) {
        const glm::vec3 targetPosition = target->GetTransform().GetPosition();
        _currentDestination = &target->GetGameObject();
        SetDestination(targetPosition);
        _isTowerDestination = false;
        // A flying unit measures from the ground below it, so it stops over a walking target.
        glm::vec3 position = GetTransform().GetPosition();
        if (const platform::NavMeshAgent* nav = agent.Get()) position.y -= nav->baseOffset;
        if (glm::distance(position, targetPosition) >= agentStoppingDistance) {
            _isAgentDestination = false;
            RequestRun();
            SetStopped(false);
        } else {
            _isAgentDestination = true;
            SetStopped(true);
            RequestAttack();
        }
        return;
    }

    Tower* tower = _towerDestination.Get();
    if (!tower || tower->CurrentHealth() <= 0) {
        _isTowerDestination = false;
        _isAgentDestination = false;
        _localAwareness = false;
        SetStopped(true);
        if (_health > 0) RequestIdle();
        FindTower();
        return;
    }

    const glm::vec3 towerPosition = tower->GetTransform().GetPosition();
    SetDestination(towerPosition);
    _isAgentDestination = false;
    if (glm::distance(GetTransform().GetPosition(), towerPosition) >= towerStoppingDistance) {
        _isTowerDestination = false;
        RequestRun();
        SetStopped(false);
    } else {
        _isTowerDestination = true;
        _struckTower = tower;
        SetStopped(true);
        RequestAttack();
    }
}

void Agent::PrefetchFor(platform::FrameCall call) const {
    platform::Prefetch(&GetGameObject().GetTransform());
    if (call == platform::FrameCall::LateUpdate) {
        // Facing turns the inner model.
        platform::Prefetch(_innerPoseSeen);
        return;
    }
    if (call != platform::FrameCall::FixedUpdate || !_targetSeen) return;
    // A fighting unit reads its target's health and place every step, and the target lives anywhere
    // in memory: thousands of such reads, each waiting for the one before, were a good share of a
    // big battle's step.
    if (const platform::ObjectTable* table = platform::ObjectTable::Current())
        table->PrefetchSlot(_agentDestination.GetHandle());
    platform::Prefetch(_targetSeen);
    platform::Prefetch(_targetHealthSeen);
    platform::Prefetch(_targetPoseSeen);
}

void Agent::LateUpdate() {
    const AnimationsManager* animations = animationManager.Get();
    if (!animations) return;
    switch (animations->CurrentAnimation()) {
        case AnimationsManager::Animations::Attack: FaceTargetImmediately(); break;
        case AnimationsManager::Animations::Run: FaceTarget(); break;
        default: break;
    }
}

// --- Set-up ---

void Agent::InIt() { FindTower(); }

void Agent::AssignAgentTower(Tower* tower) {
    _agentTower = tower;
    if (tower) _agentTowerData = tower->GetTowerData();
}

void Agent::AssignAgentBase(Base* agentBase) {
    _agentBase = agentBase;
    if (TexturesManager* textures = texturesManager.Get()) {
        textures->SetIsEnemy(agentBase && agentBase->IsEnemyBase);
        SetTexture(textures->AgentOriginal());
    }
}

void Agent::SetLayer(int layer) { GetGameObject().SetLayer(layer); }

void Agent::SetTexture(const platform::ImagePtr& texture) { ShowTexture(_propertyBlock, texture, renderers); }

// --- Searches ---

void Agent::FindTower() {
    if (const Tower* current = _towerDestination.Get(); current && current->CurrentHealth() > 0) return;

    auto& buffer = TowerSearchBuffer();
    const glm::vec3 position = GetTransform().GetPosition();
    const int count = platform::Physics::OverlapSphereNonAlloc(position, kTowerSearchRadius, buffer, _targetLayer,
                                                               platform::QueryTriggerInteraction::Collide);
    if (count <= 0) {
        CallGameCompleteCheck();
        _localAwareness = true;
        return;
    }

    Tower* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        Tower* tower = buffer[static_cast<std::size_t>(i)]->GetGameObject().GetComponent<Tower>();
        if (!tower || tower->CurrentHealth() <= 0) continue;
        const float distance = glm::distance(position, tower->GetTransform().GetPosition());
        if (!nearest || distance < nearestDistance) {
            nearest = tower;
            nearestDistance = distance;
        }
    }

    if (!nearest) {
        _towerDestination.Reset();
        CallGameCompleteCheck();
        return;
    }

    _towerDestination = nearest;
    _currentDestination = &nearest->GetGameObject();
    RequestRun();
    SetDestination(nearest->GetTransform().GetPosition());
    SetStopped(false);
    _localAwareness = true;
}

void Agent::FindAgent() {
    if (const Agent* current = _agentDestination.Get(); current && current->_health > 0) return;

    // A unit that has struck its tower keeps to it: it answers the enemy unit that attacks it, or
    // one within its reach, and no other. Turning to every unit the tower spawns within the wider
    // awareness let a winning army camp the spawn point, and the tower, never struck, spawned for
    // ever; ignoring every unit let defenders strike the strikers freely.
    const bool holdsTower = HoldsTower();
    if (holdsTower) {
        if (Agent* attacker = LastAttacker()) {
            Retarget(attacker);
            return;
        }
    }
    glm::vec3 position = GetTransform().GetPosition();
    if (holdsTower) {
        if (const platform::NavMeshAgent* nav = agent.Get()) position.y -= nav->baseOffset;
    }
    const float radius = holdsTower ? agentStoppingDistance : localAwarenessRadius;

    auto& buffer = AgentSearchBuffer();
    const int count = platform::Physics::OverlapSphereNonAlloc(position, radius, buffer, _targetLayer,
                                                               platform::QueryTriggerInteraction::Collide);
    if (count <= 0) return;

    Agent* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        Agent* other = buffer[static_cast<std::size_t>(i)]->GetGameObject().GetComponent<Agent>();
        if (!other || other->_health <= 0) continue;
        const float distance = glm::distance(position, other->GetTransform().GetPosition());
        if (!nearest || distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    Retarget(nearest);
}

void Agent::Retarget(Agent* target) {
    // Only a change of target halts the unit and resets its animation. The search sees the enemy
    // tower too (its layer is a target layer), so halting on every fruitless search would clear the
    // pause between attacks each physics step and a unit at a tower would ignore its fire rate.
    const bool changed = _agentDestination.GetHandle() != (target ? target->GetHandle() : platform::Handle{});
    _agentDestination = target;
    _targetSeen = target;
    _targetHealthSeen = target ? &target->_health : nullptr;
    _targetPoseSeen = target ? &target->GetTransform() : nullptr;
    if (!changed) return;
    if (_health > 0) RequestIdle();
    SetStopped(true);
}

bool Agent::HoldsTower() const {
    const Tower* struck = _struckTower.Get();
    return struck && struck == _towerDestination.Get() && struck->CurrentHealth() > 0;
}

Agent* Agent::LastAttacker() const {
    Agent* attacker = _attacker.Get();
    return attacker && attacker->_health > 0 ? attacker : nullptr;
}

void Agent::NoticeAttack(Agent& attacker) {
    if (attacker._health > 0) _attacker = attacker;
}

// --- Facing ---

glm::vec3 Agent::SteeringDirection(const glm::vec3& from) const {
    const platform::NavMeshAgent* nav = agent.Get();
    if (!nav) return glm::vec3(0.0f);
    glm::vec3 direction = nav->SteeringTarget() - from;
    const float length = glm::length(direction);
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    direction.y = 0.0f;
    return direction;
}

void Agent::FaceTargetImmediately() {
    if (!doNotRotateInnerAgent) return;
    platform::Transform& transform = GetTransform();
    const glm::vec3 direction = SteeringDirection(transform.GetPosition());
    // Standing on the steering point gives no direction; the unit keeps its heading rather than
    // turning to the world's forward axis.
    if (glm::dot(direction, direction) < 1e-10f) return;
    const float t = std::clamp(platform::Time::DeltaTime() * 15.0f, 0.0f, 1.0f);
    transform.SetRotation(glm::slerp(transform.GetRotation(), LookRotation(direction), t));
}

void Agent::FaceTarget() {
    if (doNotRotateInnerAgent) return;
    platform::GameObject* inner = innerAgent.Get();
    if (!inner) return;
    platform::Transform& innerTransform = inner->GetTransform();
    _innerPoseSeen = &innerTransform;
    const glm::vec3 direction = SteeringDirection(innerTransform.GetPosition());
    if (glm::dot(direction, direction) < 1e-10f) return;
    const float t = std::clamp(platform::Time::DeltaTime() * 5.0f, 0.0f, 1.0f);
    const platform::Transform& own = GetTransform();
    if (innerTransform.GetParent() == &own) {
        innerTransform.SetLocalRotation(TurnWithinParent(own.GetRotation(), LookRotation(direction), t));
    } else {
        innerTransform.SetRotation(glm::slerp(own.GetRotation(), LookRotation(direction), t));
    }
}

// --- Combat ---

void Agent::Shoot() {
    if (_isAgentDestination && _agentDestination) {
        Agent* target = _agentDestination.Get();
        if (target->_health > 0) {
            AttackTarget(target->GetGameObject(), target, nullptr);
            return;
        }
        _agentDestination.Reset();
    } else if (_isTowerDestination && _towerDestination) {
        Tower* target = _towerDestination.Get();
        if (target->CurrentHealth() > 0) {
            AttackTarget(target->GetGameObject(), nullptr, target);
            return;
        }
        _towerDestination.Reset();
    }
    if (_health > 0) RequestIdle();
    if (platform::NavMeshAgent* nav = agent.Get(); nav && nav->IsEnabled()) nav->SetStopped(true);
}

void Agent::AttackTarget(platform::GameObject& target, Agent* agentTarget, Tower* towerTarget) {
    if (!IsEnemy()) {
        // Paid when the attack starts, so an arrow that later lands on a dead target still earned it.
        GameManager::InLevelCash = AddCoins(GameManager::InLevelCash, _reward);
        GameManager::SetStorageCash(AddCoins(GameManager::StorageCash(), _reward));
        if (platform::Ref<GameManager> manager = GameManager::Instance()) {
            if (RewardInfoSpawner* spawner = manager->RewardInfoSpawner().Get())
                spawner->InstantiateRewardHolder(_reward, target.GetTransform());
        }
    }
    if (AgentSoundManager* sound = agentSoundManager.Get()) sound->PlayAttackSound();
    if (agentTarget) agentTarget->NoticeAttack(*this);
    if (ArrowSpawner* spawner = _arrowSpawner.Get()) {
        if (agentTarget) {
            spawner->InstantiateArrow(agentTarget, _targetLayer, _damage);
        } else {
            spawner->InstantiateArrow(towerTarget, _targetLayer, _damage);
        }
        return;
    }
    if (agentTarget) {
        agentTarget->ReceiveDamage(_damage);
    } else if (towerTarget) {
        towerTarget->ReceiveDamage(_damage);
    }
}

void Agent::ReceiveDamage(int damage) {
    if (_health <= 0) return;
    if (!_hitRoutineRunning && GetGameObject().IsActiveInHierarchy()) {
        _hitRoutineRunning = true;
        _hitRoutine = StartRoutine(HitRoutine());
    }
    const std::int64_t difference = static_cast<std::int64_t>(_health) - damage;
    _health = static_cast<int>(std::clamp<std::int64_t>(difference, 0, std::numeric_limits<int>::max()));
    if (difference > 0) return;

    _localAwareness = false;
    if (platform::NavMeshAgent* nav = agent.Get(); nav && nav->IsEnabled()) {
        nav->SetStopped(true);
        nav->SetEnabled(false);
    }
    RequestDeath();
    if (Tower* tower = _agentTower.Get()) tower->RemoveAgent(this);
    Quorvel::Events::AgentEvent::AgentDeath(_agentTowerData, IsEnemy());
    Invoke("DestroyMe", deathDelay, [this] { DestroyMe(); });
}

platform::Routine Agent::HitRoutine() {
    for (const auto& hit : hitRenderers)
        if (HitRenderer* renderer = hit.Get()) renderer->Hit();
    co_await platform::WaitForSeconds(kHitShowSeconds);
    for (const auto& hit : hitRenderers)
        if (HitRenderer* renderer = hit.Get()) renderer->Reset();
    co_await platform::WaitForSeconds(kHitRecoverSeconds);
    _hitRoutineRunning = false;
    _hitRoutine = {};
}

void Agent::EnableWeaponInHand() {
    if (platform::GameObject* weapon = weaponInHand.Get()) weapon->SetActive(true);
}

void Agent::DisableWeaponInHand() {
    if (platform::GameObject* weapon = weaponInHand.Get()) weapon->SetActive(false);
}

void Agent::EndOfBattle() {
    _localAwareness = false;
    if (platform::NavMeshAgent* nav = agent.Get(); nav && nav->IsEnabled()) nav->SetStopped(true);
    if (_health > 0) RequestIdle();
    _agentDestination.Reset();
    _towerDestination.Reset();
    _struckTower.Reset();
    _attacker.Reset();
}

void Agent::OnFastForwardValueChanged() {
    platform::Ref<GameManager> manager = GameManager::Instance();
    const int factor = manager ? manager->FastForward : 1;
    if (platform::NavMeshAgent* nav = agent.Get()) {
        // Speeding up and slowing down follow the speed too (the square of the factor keeps the
        // braking distance): at 3x with the normal acceleration a unit slid metres past the point
        // where it stopped to strike, ran back, slid past again, and struck one blow in several.
        nav->speed = _defaultAgentSpeed * static_cast<float>(factor);
        nav->acceleration = _defaultAgentAcceleration * static_cast<float>(factor * factor);
    }
    if (AnimationsManager* animations = animationManager.Get()) animations->SetAnimatorSpeed(static_cast<float>(factor));
}

void Agent::DestroyMe() {
    platform::Transform& transform = GetTransform();
    const glm::vec3 where = transform.ChildCount() > 0 ? transform.GetChild(0).GetPosition() : transform.GetPosition();
    if (platform::Ref<GameManager> manager = GameManager::Instance()) {
        const platform::Template& explosion = IsEnemy() ? manager->RedBuildingExplosion() : manager->BlueBuildingExplosion();
        if (explosion.IsSet()) platform::Instantiate(explosion, where, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    platform::Destroy(GetGameObject());
}

// --- Template set-up ---

void Agent::AssignHitRenderers() {
    hitRenderers.clear();
    GetGameObject().ForEachComponentInChildren<HitRenderer>(true, [&](HitRenderer& hit) { hitRenderers.emplace_back(&hit); });
}

void Agent::AssignTexturesManager() { texturesManager = GetGameObject().GetComponent<TexturesManager>(); }

void Agent::AssignSoundManager() { agentSoundManager = GetGameObject().GetComponent<AgentSoundManager>(); }

// --- Helpers ---

void Agent::SetStopped(bool stopped) {
    if (platform::NavMeshAgent* nav = agent.Get(); nav && nav->IsEnabled()) nav->SetStopped(stopped);
}

void Agent::SetDestination(const glm::vec3& position) {
    if (platform::NavMeshAgent* nav = agent.Get(); nav && nav->IsEnabled()) nav->SetDestination(position);
}

void Agent::RequestIdle() {
    if (AnimationsManager* animations = animationManager.Get()) animations->Idle();
}

void Agent::RequestRun() {
    if (AnimationsManager* animations = animationManager.Get()) animations->Run();
}

void Agent::RequestAttack() {
    if (AnimationsManager* animations = animationManager.Get()) animations->Attack();
}

void Agent::RequestDeath() {
    if (AnimationsManager* animations = animationManager.Get()) animations->Death();
}

void Agent::CallGameCompleteCheck() {
    if (platform::Ref<GameManager> manager = GameManager::Instance()) manager->GameCompleteCheck();
}

}  // namespace tarnhold
