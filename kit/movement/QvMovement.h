#pragma once
// Thin components for moving things: a glide toward a point on the ground plane, one front for the
// engine's navigation agent, and a holder of a destination.
//
//   walker.GetComponent<QvNavigationAgentController>()->SetDestination(player.GetPosition(), true);
//   piece.GetComponent<QvMovableObject>()->Move(cell, true);   // glides until told otherwise

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavMeshAgent.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Quorvel::Movement {

class IQvMovable {
public:
    virtual ~IQvMovable() = default;
    virtual void Move(const glm::vec3& pos) = 0;
};

/// Glides in x and z only; y is never changed.
class QvMovableObject : public platform::Component, public IQvMovable {
public:
    bool lerp = true;
    float lerpSpeed = 10.0f;  ///< share of the remaining way per second (clamped to all of it)
    bool targetedMovement = false;
    glm::vec3 targetPos{0.0f};

    void Awake() override { _transform = &GetTransform(); }
    void Update() override;

    /// One step toward `pos`; ends a targeted movement.
    void Move(const glm::vec3& pos) override;
    /// With `moveTillReach` and `lerp`: steps toward `pos` every frame until the next Move(pos).
    void Move(const glm::vec3& pos, bool moveTillReach);

private:
    void Step(const glm::vec3& toward);
    platform::Transform* _transform = nullptr;
};

class QvNavigationAgentBase : public platform::Component {
public:
    platform::Ref<platform::NavMeshAgent> agent;
    bool updatePosition = true;  ///< carried for the scenes
    bool updateRotation = true;

    virtual void UpdatePosition(bool value) = 0;
    virtual void UpdateRotation(bool value) = 0;
    virtual void SetDestination(const glm::vec3& destination, bool startAgent) = 0;
    virtual void StartAgent() = 0;
    virtual void StopAgent() = 0;
    virtual void EnableAgent() = 0;
    virtual void DisableAgent() = 0;
    virtual float GetSpeed() = 0;
    virtual void ResetPath() = 0;
};

class QvNavigationAgentController : public QvNavigationAgentBase {
public:
    void UpdatePosition(bool value) override;
    void UpdateRotation(bool value) override;
    void SetDestination(const glm::vec3& destination, bool startAgent) override;
    void StartAgent() override;
    void StopAgent() override;
    void EnableAgent() override;
    void DisableAgent() override;
    /// The agent's current speed in m/s; 0 when its top speed is set to 0.
    float GetSpeed() override;
    void ResetPath() override;

private:
    platform::NavMeshAgent* Agent();
    bool _reportedAgent = false;
};

class QvDestinationHolder : public platform::Component {
public:
    platform::Ref<platform::GameObject> destination;  ///< owner of the destination transform

    void SetDestination(const platform::Transform* t) {
        destination = t ? &t->GetGameObject() : nullptr;
    }
    const platform::Transform* GetDestination() const { return destination ? &destination->GetTransform() : nullptr; }
    /// The destination's world pose; the holder's own when none is set.
    glm::vec3 GetDestinationPosition() const;
    glm::quat GetDestinationRotation() const;
};

}  // namespace Quorvel::Movement
