#pragma once
// A fading ribbon behind a moving object (arrow trails). Points are recorded after every frame's
// updates at the object's world position and live `time` game seconds; the ribbon faces the camera,
// narrowing from startWidth at the head to endWidth at the tail, coloured from startColor to
// endColor times the material's base colour. Drawn unlit and alpha-blended.

#include "platform/render/Renderer.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace platform {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;              ///< seconds a point lives (> 0)
    float startWidth = 0.2f;        ///< metres at the head
    float endWidth = 0.0f;          ///< metres at the tail
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f; ///< metres moved before a new point is recorded
    bool emitting = true;           ///< false: no new points; existing ones fade out

    /// Removes every point (use after teleporting a pooled object).
    void Clear() { m_points.clear(); }
    /// Recorded points, oldest first; the head follows the object while emitting.
    std::size_t PositionCount() const { return m_points.size(); }
    glm::vec3 GetPosition(std::size_t index) const { return m_points.at(index).position; }
    /// 0 at the head, 1 at the end of a point's life.
    float PointAge(std::size_t index) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class RenderRegistry;
    struct Point {
        glm::vec3 position;
        double born;
    };
    std::vector<Point> m_points;
    std::size_t m_registrySlot = SIZE_MAX;
};

}  // namespace platform
