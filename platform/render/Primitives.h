#pragma once
// Procedural low-poly meshes. Each call with the same parameters returns the same shared mesh, so
// units built from primitives share meshes and batch together. All primitives are centred on the
// origin (Plane lies in XZ facing +Y), flat-shaded, with UVs in 0..1 per face or around the axis.
//
// Limits: segments 3..128, rings 2..64, sizes at least 0.0001 (smaller or negative values are
// clamped with a warning). Meshes from the cache must not be edited; copy one first.

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <span>
#include <string>

namespace platform {

/// One piece of a composite mesh: a mesh, where it sits (model matrix) and its colour, which is
/// baked into the vertex colours and multiplies the material's base colour.
struct MeshPart {
    MeshPtr mesh;
    glm::mat4 transform{1.0f};
    glm::vec4 colour{1.0f};
};

class Primitives {
public:
    static MeshPtr Box(const glm::vec3& size = {1, 1, 1});
    /// Axis along Y, caps at +-height/2.
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
    /// Base at -height/2, apex at +height/2.
    static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static MeshPtr Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    /// Total height including both half spheres (at least 2 x radius), axis along Y.
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 4);
    /// Size along X and Z; `subdivisions` quads per side (1..256).
    static MeshPtr Plane(const glm::vec2& size = {10, 10}, int subdivisions = 1);
    /// A unit-less quad in XY facing -Z (towards a camera looking along +Z); trails and particles.
    static MeshPtr Quad(const glm::vec2& size = {1, 1});
    /// Bakes the parts into one new mesh (never cached; keep the result). Parts without a mesh are
    /// skipped with a warning.
    static MeshPtr Combine(std::span<const MeshPart> parts, std::string name = "Composite");

    /// Meshes held by the cache.
    static std::size_t CachedCount();
    /// Drops the cache; meshes still used by renderers stay alive through their shared_ptr.
    static void ClearCache();
};

}  // namespace platform
