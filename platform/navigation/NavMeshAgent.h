#pragma once
// NavMeshAgent: a component that walks its object over the navigation mesh as one agent of the
// NavigationWorld's crowd.
//
//   auto& agent = unit.AddComponent<platform::NavMeshAgent>();
//   agent.speed = 4.0f;
//   agent.SetDestination(tower.GetTransform().GetPosition());
//   ...
//   agent.SetStopped(true);    // in attack range: stand, keep the destination
//
// The agent joins the crowd in OnEnable, at the mesh point nearest to its object's position lowered
// by baseOffset (within 5 m), and leaves it in OnDisable (disabling the component, deactivating or
// destroying the object); leaving drops its destination and stopped flag. Its settings are public
// fields, read by the world every frame. The crowd steps at most 30 times a game second; the object
// is placed every frame, along the line of the crowd's last step in between (NavigationWorld.h).
// With updatePosition on, moving the object by hand moves the agent there too (as Warp does) before
// the next crowd step. Without a NavigationWorld service, or before the mesh is baked, the agent
// stands where it is (logged once) and joins at the next Bake.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavigationWorld.h"

#include <glm/glm.hpp>

namespace platform {

class NavMeshAgent : public Component {
public:
    /// Top speed in metres per second (>= 0).
    float speed = 3.5f;
    /// Speed change in metres per second squared (>= 0); also how fast a stopped agent halts.
    float acceleration = 8.0f;
    /// Turning speed in degrees per second when updateRotation is on.
    float angularSpeed = 120.0f;
    /// Height of the object's pivot above the mesh, in metres (a flying unit raises it).
    float baseOffset = 0.0f;
    /// Body radius in metres; others keep this far away. Clamped to the world's maxAgentRadius.
    /// Edges and footprints are kept free only by the bake's agentRadius: a wider body may brush them.
    float radius = 0.5f;
    /// Body height in metres.
    float height = 2.0f;
    /// The agent writes its object's world position (mesh position + baseOffset up) each update.
    bool updatePosition = true;
    /// The agent turns its object about +Y toward its velocity, at angularSpeed.
    bool updateRotation = true;
    NavAvoidance avoidance = NavAvoidance::WhenCrowded;
    /// 0 (low) to 3 (high): the avoidance quality used when more than two agents are near.
    int avoidanceQuality = 2;

    ~NavMeshAgent() override;

    /// Asks for a path to the mesh point nearest to `destination`; an unreachable one brings the
    /// agent as close as the mesh allows. Does not change the stopped flag. False (logged) when the
    /// agent is disabled or not on a mesh; a destination given while off the mesh is kept and
    /// walked to once the agent joins.
    bool SetDestination(const glm::vec3& destination);
    /// The destination snapped to the mesh (the requested point until it could be snapped); the
    /// object's position when there is none.
    glm::vec3 GetDestination() const;
    void SetStopped(bool stopped);
    bool IsStopped() const;
    /// Drops the destination; the agent slows to a stand.
    void ResetPath();
    bool HasPath() const;
    bool PathPending() const;
    /// World velocity in metres per second (zero when not in the crowd).
    glm::vec3 Velocity() const;
    /// The next corner of the path (on the mesh, without base offset).
    glm::vec3 SteeringTarget() const;
    /// Metres left along the path (see NavigationWorld::AgentRemainingDistance).
    float RemainingDistance() const;
    /// Moves the agent to the mesh point nearest to `position` (the object follows when
    /// updatePosition is on); the destination is kept. False when there is no mesh near.
    bool Warp(const glm::vec3& position);
    bool IsOnNavMesh() const;
    /// Where the agent is shown: mesh position (run on since the crowd's last step) + baseOffset up.
    glm::vec3 NextPosition() const;
    /// The crowd handle while enabled (null otherwise).
    Handle GetAgentHandle() const { return m_agent; }
    NavigationWorld* GetWorld() const { return m_world; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    NavAgentParams CurrentParams() const;
    /// Called by the world every frame before the crowd may step: pushes changed settings and
    /// follows an object moved by hand.
    void BeforeCrowdUpdate();
    /// Called by the world every frame with the agent's pose, after the crowd's step if one ran.
    void ApplyMove(const glm::vec3& meshPosition, const glm::vec3& velocity, float deltaTime);
    /// The world is going away.
    void Detach();

    NavigationWorld* m_world = nullptr;
    Handle m_agent;
    NavAgentParams m_pushed;
    glm::vec3 m_written{0.0f};  // the object's position as the agent last left it
};

}  // namespace platform
