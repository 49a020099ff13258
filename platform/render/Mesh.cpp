/*
 * Builds triangle lists with consistent winding, tracks their bounds and picks the coarser mesh to
 * draw at a given detail. AddTriangle and AddQuad only append to the arrays, so call MarkChanged
 * once after the last of them; until then the bounds and revision are stale.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace platform {

void Mesh::MarkChanged() {
    ++m_revision;
    if (vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the bounds of a mesh
    // that lies away from it.
    m_bounds.min = m_bounds.max = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        m_bounds.min = glm::min(m_bounds.min, v.position);
        m_bounds.max = glm::max(m_bounds.max, v.position);
    }
}

void Mesh::AddTriangle(MeshVertex a, MeshVertex b, MeshVertex c) {
    // Only a's normal decides the turn; a degenerate triangle has a zero cross product and keeps
    // its order.
    const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // In a left-handed world a clockwise turn seen from the normal's side is the one whose
    // right-handed cross product points along the normal.
    if (glm::dot(facing, a.normal) < 0.0f) std::swap(b, c);
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                   const glm::vec3& normal, glm::vec2 uvA, glm::vec2 uvB, glm::vec2 uvC, glm::vec2 uvD) {
    // The normal may have any length except zero, which cannot be normalized.
    const glm::vec3 n = glm::normalize(normal);
    MeshVertex va{a, n, uvA}, vb{b, n, uvB}, vc{c, n, uvC}, vd{d, n, uvD};
    // With a=(0,0,0), b=(1,0,0), c=(1,1,0) and normal (0,0,-1), the cross product is (0,0,1) and
    // the dot product -1, so the indices become 0,2,1 and 0,3,2.
    const bool flip = glm::dot(glm::cross(b - a, c - a), n) < 0.0f;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {va, vb, vc, vd});
    if (flip) {
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    } else {
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void Mesh::SetCoarser(MeshDetail detail, MeshPtr coarser) {
    if (detail == MeshDetail::Medium) m_medium = std::move(coarser);
    else if (detail == MeshDetail::Low) m_low = std::move(coarser);
}

const MeshPtr& Mesh::Coarser(MeshDetail detail) const {
    // The function returns a reference, so "none" needs a null pointer that outlives the call.
    static const MeshPtr kNone;
    if (detail == MeshDetail::Low && m_low) return m_low;
    // Medium never falls forward to Low: with only a Low version set, Medium draws this mesh
    // itself.
    if (detail != MeshDetail::High && m_medium) return m_medium;
    return kNone;
}

bool Mesh::IsValid() const {
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); });
}

}  // namespace platform
