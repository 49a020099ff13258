/*
 * Ties one scene object to an agent that a NavigationWorld simulates; this side keeps only a
 * borrowed world pointer and a handle. Enabling sets both, disabling or detaching clears them, and
 * the public calls test the pointer first, falling back to the object's own position, zero or
 * false. Each frame the world first collects changed settings and hand-made moves, then delivers
 * the pose to show. The last written position links the two steps: a transform that differs from
 * it was moved by someone else.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace platform {

// OnDisable and Detach clear m_world, so an agent already given up is not released again here.
NavMeshAgent::~NavMeshAgent() {
    if (m_world) m_world->DestroyAgent(m_agent);
}

NavAgentParams NavMeshAgent::CurrentParams() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.avoidance = avoidance;
    p.avoidanceQuality = avoidanceQuality;
    return p;
}

void NavMeshAgent::OnEnable() {
    Engine* engine = Engine::TryCurrent();
    NavigationWorld* world = engine ? engine->FindService<NavigationWorld>() : nullptr;
    if (!world) {
        // Once per run: a scene without navigation would otherwise say it for every unit.
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::Warning("Navigation: {} has no NavigationWorld service to walk in; it stands still", Describe());
        }
        return;
    }
    m_world = world;
    // Seeding m_pushed and m_written here keeps the first BeforeCrowdUpdate from taking the
    // starting state for a change.
    m_pushed = CurrentParams();
    m_written = GetTransform().GetPosition();
    glm::vec3 feet = m_written - glm::vec3(0.0f, baseOffset, 0.0f);
    m_agent = world->CreateAgent(feet, m_pushed, this);
}

void NavMeshAgent::OnDisable() {
    if (m_world) m_world->DestroyAgent(m_agent);
    m_world = nullptr;
    m_agent = {};
}

void NavMeshAgent::Detach() {
    m_world = nullptr;
    m_agent = {};
}

// Needs m_world set, as it is used here without a test.
void NavMeshAgent::BeforeCrowdUpdate() {
    NavAgentParams current = CurrentParams();
    if (current != m_pushed) {
        m_pushed = current;
        m_world->SetAgentParams(m_agent, current);
    }
    if (!updatePosition) return;
    // Game code that places a unit by hand (after enabling it, or to teleport it) means it: the
    // agent goes there rather than pulling the object back to where the crowd had it.
    glm::vec3 now = GetTransform().GetPosition();
    if (glm::distance(now, m_written) > 1e-3f) {
        // Recorded whatever WarpAgent returns, so one hand move asks for one warp, not one every
        // frame.
        m_written = now;
        m_world->WarpAgent(m_agent, now - glm::vec3(0.0f, baseOffset, 0.0f));
    }
}

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
    if (!m_world) {
        Log::Warning("Navigation: SetDestination on {} ignored: the agent is not enabled in a navigation world",
                     Describe());
        return false;
    }
    return m_world->SetAgentDestination(m_agent, destination);
}

glm::vec3 NavMeshAgent::GetDestination() const {
    if (!m_world) return GetTransform().GetPosition();
    return m_world->AgentDestination(m_agent);
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (m_world) m_world->SetAgentStopped(m_agent, stopped);
}

bool NavMeshAgent::IsStopped() const { return m_world && m_world->IsAgentStopped(m_agent); }

void NavMeshAgent::ResetPath() {
    if (m_world) m_world->ResetAgentPath(m_agent);
}

bool NavMeshAgent::HasPath() const { return m_world && m_world->AgentHasPath(m_agent); }
bool NavMeshAgent::PathPending() const { return m_world && m_world->AgentPathPending(m_agent); }
glm::vec3 NavMeshAgent::Velocity() const { return m_world ? m_world->AgentVelocity(m_agent) : glm::vec3(0.0f); }

glm::vec3 NavMeshAgent::SteeringTarget() const {
    return m_world ? m_world->AgentSteeringTarget(m_agent) : GetTransform().GetPosition();
}

// Zero also stands for having no world, so it does not prove arrival by itself.
float NavMeshAgent::RemainingDistance() const { return m_world ? m_world->AgentRemainingDistance(m_agent) : 0.0f; }

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!m_world) return false;
    if (!m_world->WarpAgent(m_agent, position - glm::vec3(0.0f, baseOffset, 0.0f))) return false;
    if (updatePosition) {
        // Reads back where the agent landed, which may differ from the requested point; recording
        // it stops the next update from seeing a hand move.
        m_written = NextPosition();
        GetTransform().SetPosition(m_written);
    }
    return true;
}

bool NavMeshAgent::IsOnNavMesh() const { return m_world && m_world->IsAgentOnNavMesh(m_agent); }

glm::vec3 NavMeshAgent::NextPosition() const {
    if (!m_world) return GetTransform().GetPosition();
    return m_world->AgentPosition(m_agent) + glm::vec3(0.0f, baseOffset, 0.0f);
}

void NavMeshAgent::ApplyMove(const glm::vec3& meshPosition, const glm::vec3& velocity, float deltaTime) {
    Transform& transform = GetTransform();
    if (updatePosition) {
        m_written = meshPosition + glm::vec3(0.0f, baseOffset, 0.0f);
        transform.SetPosition(m_written);
    }
    // The negated test also turns away NaN, and a negative speed would give std::clamp reversed
    // bounds.
    if (!updateRotation || !(angularSpeed > 0.0f)) return;
    glm::vec2 flat{velocity.x, velocity.z};
    // Compares squared speed, so the limit is 0.01 m/s.
    if (glm::dot(flat, flat) < 1e-4f) return;  // standing: keep facing where it was going
    glm::vec3 forward = transform.Forward();
    float current = glm::degrees(std::atan2(forward.x, forward.z));
    float wanted = glm::degrees(std::atan2(flat.x, flat.y));
    // Takes the short way round: from 170 to -170 degrees the difference of -340 becomes +20. At
    // 120 degrees per second, a 0.05 s frame then turns 6, to 176.
    float turn = std::remainder(wanted - current, 360.0f);
    float step = angularSpeed * deltaTime;
    float yaw = current + std::clamp(turn, -step, step);
    // Sets a pure yaw, so any pitch or roll on the object is lost.
    transform.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace platform
