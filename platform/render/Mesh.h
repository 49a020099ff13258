#pragma once
// Triangle meshes in model space: positions in metres, unit normals, UVs and a vertex colour that
// multiplies the material's base colour (composites use it to colour their parts). Triangles wind
// clockwise seen from the side their normal faces, as the left-handed world (+Z forward) expects.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};
};

/// How finely meshes are drawn, where they have coarser versions (Mesh::SetCoarser): the render
/// configuration chooses (RenderPipelineSettings::meshDetail). High draws every mesh as it is.
enum class MeshDetail { High = 0, Medium = 1, Low = 2 };

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle, into vertices

    /// Call after editing vertices or indices: recomputes the bounds and lets the GPU copy follow.
    void MarkChanged();
    std::uint32_t Revision() const { return m_revision; }
    const Bounds& GetBounds() const { return m_bounds; }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    /// Appends a triangle, turning it so that it winds clockwise about `normal` (all three
    /// vertices get that normal; flat shading is the low-poly look).
    void AddTriangle(MeshVertex a, MeshVertex b, MeshVertex c);
    /// Appends a quad a-b-c-d (a convex loop in either order) as two triangles facing `normal`.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec3& normal, glm::vec2 uvA = {0, 0}, glm::vec2 uvB = {1, 0},
                 glm::vec2 uvC = {1, 1}, glm::vec2 uvD = {0, 1});
    /// Indices that are out of range or an index count that is not a multiple of three.
    bool IsValid() const;

    /// A version with fewer triangles drawn in this mesh's place at `detail` (Medium or Low; High
    /// is this mesh itself, and nullptr takes a version away). It should cover the same parts in
    /// the same place, since culling and outlines go by this mesh.
    void SetCoarser(MeshDetail detail, MeshPtr coarser);
    /// The version drawn at `detail`: its own, else the nearest finer one that is set (Low falls
    /// back on Medium); nullptr when this mesh itself is drawn.
    const MeshPtr& Coarser(MeshDetail detail) const;

private:
    std::string m_name;
    MeshPtr m_medium, m_low;
    Bounds m_bounds;
    std::uint32_t m_revision = 0;
};

}  // namespace platform
