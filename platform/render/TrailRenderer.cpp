/*
 * Keeps a list of timed positions behind an object: each late update drops the expired ones, then
 * moves the newest point or adds one.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderRegistry.h"

#include <algorithm>

namespace platform {

void TrailRenderer::OnEnable() {
    RenderRegistry::Join(RenderRegistry::Trails(), *this, m_registrySlot);
    // Without this, a re-enabled trail would stretch from the place where it was disabled.
    m_points.clear();
}
void TrailRenderer::OnDisable() {
    RenderRegistry::Leave(RenderRegistry::Trails(), m_registrySlot, &TrailRenderer::m_registrySlot);
}

float TrailRenderer::PointAge(std::size_t index) const {
    // Zero or less counts as a millisecond, which avoids a division by zero; LateUpdate must use
    // the same rule.
    const double life = time > 0.0f ? time : 1e-3;
    return static_cast<float>(std::clamp((Time::GameTimeAsDouble() - m_points.at(index).born) / life, 0.0, 1.0));
}

void TrailRenderer::LateUpdate() {
    const double now = Time::GameTimeAsDouble();
    const double life = time > 0.0f ? time : 1e-3;
    std::erase_if(m_points, [&](const Point& p) { return now - p.born >= life; });
    if (!emitting) return;
    const glm::vec3 head = GetTransform().GetPosition();
    // The newest point stays at the head until the object has moved far enough to leave it behind.
    if (m_points.size() >= 2 &&
        glm::distance(m_points[m_points.size() - 2].position, head) < std::max(minVertexDistance, 0.0f)) {
        // With minVertexDistance 0.1 and points at 0 and 0.05, a head at 0.08 moves the last point
        // there; a head at 0.12 adds a third.
        m_points.back() = {head, now};
        return;
    }
    if (!m_points.empty() && glm::distance(m_points.back().position, head) <= 0.0f) {
        m_points.back().born = now;
        return;
    }
    m_points.push_back({head, now});
}

}  // namespace platform
