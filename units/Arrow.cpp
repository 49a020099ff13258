#include "units/Arrow.h"

#include "battlefield/Tower.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/TrailRenderer.h"
#include "units/Agent.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace tarnhold {

glm::quat LookRotation(const glm::vec3& direction) {
    const float length = glm::length(direction);
    if (!(length > 1e-5f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (direction.y == 0.0f) {
        // A level direction is a turn about the vertical alone: half-angle formulas give the same
        // quaternion as the look matrix below (same sign too), without building and converting one.
        // Every unit on the move turns this way every frame.
        const float cosine = direction.z / length;  // of the heading, measured from +Z toward +X
        const float sine = direction.x / length;
        if (cosine >= 0.0f) {
            const float w = std::sqrt((1.0f + cosine) * 0.5f);
            return glm::quat(w, 0.0f, sine / (2.0f * w), 0.0f);
        }
        const float y = std::sqrt((1.0f - cosine) * 0.5f);
        return glm::quat(sine / (2.0f * y), 0.0f, y, 0.0f);
    }
    const glm::vec3 forward = direction / length;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::quatLookAtLH(forward, up);
}

glm::quat TurnWithinParent(const glm::quat& parent, const glm::quat& to, float t) {
    // The part's own rotation is the t-th power of the turn from the parent to `to`: one arc cosine
    // and one sine and cosine of the same angle, where the slerp in the world took an arc cosine and
    // three sines, and dividing the parent back out two normalisations more. Every running unit turns
    // its model so every frame.
    glm::quat turn = glm::conjugate(parent) * to;
    if (turn.w < 0.0f) turn = -turn;  // the shortest way round, as the slerp goes
    // Nearly no turn: a straight blend, as the slerp does there too.
    if (turn.w > 1.0f - glm::epsilon<float>())
        return glm::normalize(glm::quat(1.0f - t + t * turn.w, t * turn.x, t * turn.y, t * turn.z));
    const glm::vec3 axis(turn.x, turn.y, turn.z);
    const float half = std::acos(turn.w) * t;
    const glm::vec3 part = axis * (std::sin(half) / glm::length(axis));
    return glm::quat(std::cos(half), part.x, part.y, part.z);
}

Agent* Arrow::TargetedAgent() const { return _targetedAgent.Get(); }
Tower* Arrow::TargetedTower() const { return _targetedTower.Get(); }

void Arrow::SetLayer(platform::LayerMask targetLayers) {
    _layers = targetLayers;
    platform::TrailRenderer* trail = trailRenderer.Get();
    if (!trail) return;
    platform::Ref<GameManager> manager = GameManager::Instance();
    if (!manager) return;
    trail->SetSharedMaterial(targetLayers == agentRedTarget ? manager->RedAgentArrowTrail()
                                                            : manager->BlueAgentArrowTrail());
}

void Arrow::SetTarget(Tower* tower, int damage) {
    _targetedTower = tower;
    _damage = damage;
}

void Arrow::SetTarget(Agent* agent, int damage) {
    _targetedAgent = agent;
    _damage = damage;
}

glm::quat Arrow::FaceTarget(const glm::vec3& targetPos) const {
    glm::vec3 direction = targetPos - GetTransform().GetPosition();
    const float length = glm::length(direction);
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    if (!useYRot) direction.y = 0.0f;
    return LookRotation(direction);
}

void Arrow::EnableTrail() {
    if (platform::TrailRenderer* trail = trailRenderer.Get()) trail->SetEnabled(true);
}

void Arrow::Start() { Invoke("EnableTrail", activateTrailAfter, [this] { EnableTrail(); }); }

void Arrow::OnDisable() { CancelInvoke(); }

void Arrow::Update() {
    if (_ended) return;
    _timePassed += platform::Time::DeltaTime();
    platform::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + transform.Forward() * (speed * platform::Time::DeltaTime()));
    if (const Agent* agent = _targetedAgent.Get()) {
        transform.SetRotation(FaceTarget(agent->GetTransform().GetPosition()));
    } else if (const Tower* tower = _targetedTower.Get()) {
        transform.SetRotation(FaceTarget(tower->GetTransform().GetPosition()));
    }
}

void Arrow::FixedUpdate() {
    if (_ended) return;
    if (_timePassed > destroyAfter) {
        DestroyMe();
        return;
    }
    std::array<platform::Collider*, kHitCapacity> found{};
    const glm::vec3 centre = GetTransform().GetPosition() + offset;
    const int count = boxCollision
                          ? platform::Physics::OverlapBoxNonAlloc(centre, boxSize, found, glm::quat(1, 0, 0, 0),
                                                                  platform::Physics::AllLayers)
                          : platform::Physics::OverlapSphereNonAlloc(centre, radius, found, _layers,
                                                                     platform::QueryTriggerInteraction::Collide);
    if (count <= 0) return;
    if (platform::TrailRenderer* trail = trailRenderer.Get()) trail->SetEnabled(false);
    DestroyMe();
}

void Arrow::OnTriggerEnter(platform::Collider& other) {
    if (!boxCollision || _ended) return;
    if (_layers.Contains(other.GetGameObject().GetLayer())) DestroyMe();
}

void Arrow::DestroyMe() {
    if (_ended) return;
    _ended = true;
    if (Agent* agent = _targetedAgent.Get()) {
        agent->ReceiveDamage(_damage);
    } else if (Tower* tower = _targetedTower.Get()) {
        tower->ReceiveDamage(_damage);
    }
    platform::Destroy(GetGameObject());
}

}  // namespace tarnhold
