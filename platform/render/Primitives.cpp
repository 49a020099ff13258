/*
 * Builds flat-shaded meshes from a few parameters and shares them through one process-wide cache.
 * A builder first clamps its arguments, then turns the clamped values into a text key, and the
 * geometry is generated only when that key is not cached yet. Round shapes are assembled from the
 * same parts: bands of side faces, flat caps, and domes that are themselves stacks of bands.
 * Combine stands apart: it bakes existing meshes into a new one and neither reads nor fills the
 * cache.
 */
#include "platform/render/Primitives.h"

#include "platform/log/Log.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace platform {

namespace {

std::map<std::string, MeshPtr>& Cache() {
    static std::map<std::string, MeshPtr> cache;
    return cache;
}

// Runs `build` only on a miss and before returning, without keeping it, which is why the builders'
// lambdas can capture their locals by reference. The key also becomes the mesh's name. The cache
// keeps its own shared_ptr, so a mesh outlives its last renderer until ClearCache.
MeshPtr Cached(const std::string& key, const std::function<void(Mesh&)>& build) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto mesh = std::make_shared<Mesh>(key);
    build(*mesh);
    mesh->MarkChanged();
    cache.emplace(key, mesh);
    return mesh;
}

// Sizes are clamped before the key is made, so a width of -3 and one of 0 share the cache entry of
// 0.0001. A positive minimum also keeps later divisions by the radius and normalisations away from
// zero.
float ClampSize(float value, const char* what) {
    constexpr float kMin = 0.0001f;
    if (!(value >= kMin)) {  // also catches NaN
        Log::Warning("Primitives: {} {} is too small, using {}", what, value, kMin);
        return kMin;
    }
    return value;
}

int ClampCount(int value, int lo, int hi, const char* what) {
    if (value < lo || value > hi) {
        const int clamped = std::clamp(value, lo, hi);
        Log::Warning("Primitives: {} {} is out of range {}..{}, using {}", what, value, lo, hi, clamped);
        return clamped;
    }
    return value;
}

// Angle 0 points along +Z and a quarter turn reaches +X, so with radius 2 the points are (0, y, 2)
// and (2, y, 0).
glm::vec3 Ring(float angle, float radius, float y) { return {std::sin(angle) * radius, y, std::cos(angle) * radius}; }

// A band of side quads between two rings (radius r0 at y0, r1 at y1), flat-shaded per segment.
void AddBand(Mesh& mesh, int segments, float r0, float y0, float r1, float y1, float v0, float v1) {
    // Each segment gets its own face and one normal, taken at the middle of its angle, which gives
    // the faceted look. The radii may differ and either may be 0, so one routine serves cylinders,
    // cones and dome bands.
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const glm::vec3 p00 = Ring(a0, r0, y0), p10 = Ring(a1, r0, y0);
        const glm::vec3 p01 = Ring(a0, r1, y1), p11 = Ring(a1, r1, y1);
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const float mid = (a0 + a1) * 0.5f;
        // Face normal from the slope of the band, so cones and sphere bands shade as facets.
        const glm::vec3 outward{std::sin(mid), 0.0f, std::cos(mid)};
        const float dr = r0 - r1, dy = y1 - y0;
        // The normal is the band's slope turned by 90 degrees. A cone going from radius 0.5 at y
        // -0.5 to 0 at y 0.5 has dr 0.5 and dy 1, giving about 0.89 outward and 0.45 up. With dr
        // and dy both 0 there is nothing to normalise, so callers must not pass an empty band.
        glm::vec3 normal = glm::normalize(outward * dy + glm::vec3(0, dr, 0));
        if (dy < 0.0f) normal = -normal;  // a band walked downwards (lower domes) still faces out
        if (r0 <= 0.0f || r1 <= 0.0f) {
            // One end is a point: a triangle.
            const glm::vec3 tip = r0 <= 0.0f ? glm::vec3(0, y0, 0) : glm::vec3(0, y1, 0);
            // The tip takes the v of its own end and the u midway between the segment's edges,
            // because a single point cannot carry both edge values. With 12 segments the first tip
            // has u = 1/24.
            const float vt = r0 <= 0.0f ? v0 : v1;
            const glm::vec3 e0 = r0 <= 0.0f ? p01 : p00, e1 = r0 <= 0.0f ? p11 : p10;
            const float ve = r0 <= 0.0f ? v1 : v0;
            mesh.AddTriangle({tip, normal, {(u0 + u1) * 0.5f, vt}}, {e0, normal, {u0, ve}}, {e1, normal, {u1, ve}});
        } else {
            mesh.AddQuad(p00, p10, p11, p01, normal, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
        }
    }
}

void AddCap(Mesh& mesh, int segments, float radius, float y, bool up) {
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const glm::vec3 p0 = Ring(a0, radius, y), p1 = Ring(a1, radius, y);
        // Projects the disc straight onto the texture: x and z from -radius to radius become 0 to
        // 1, so the rim point on +X lands at (1, 0.5). The radius must not be 0.
        auto uv = [&](const glm::vec3& p) { return glm::vec2(0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)); };
        mesh.AddTriangle({{0, y, 0}, n, {0.5f, 0.5f}}, {p0, n, uv(p0)}, {p1, n, uv(p1)});
    }
}

// Half sphere rings from the equator (at yBase) to the pole, `rings` bands.
void AddDome(Mesh& mesh, int segments, int rings, float radius, float yBase, bool up) {
    // Steps by equal angles from equator to pole. With 4 rings and radius 1, the first band climbs
    // from height 0 to sin 22.5° = 0.38 while its radius shrinks from 1 to 0.92.
    for (int r = 0; r < rings; ++r) {
        const float t0 = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        const float t1 = glm::half_pi<float>() * static_cast<float>(r + 1) / static_cast<float>(rings);
        const float sign = up ? 1.0f : -1.0f;
        // The last radius is set to exactly 0 instead of trusting a rounded cosine, so AddBand
        // takes its triangle branch at the pole.
        const float r0 = radius * std::cos(t0), r1 = r + 1 == rings ? 0.0f : radius * std::cos(t1);
        const float y0 = yBase + sign * radius * std::sin(t0), y1 = yBase + sign * radius * std::sin(t1);
        // v is 0.5 at the equator and runs to 1 at the upper pole or 0 at the lower one, so two
        // domes together cover the texture's height once.
        const float v0 = 0.5f + sign * 0.5f * t0 / glm::half_pi<float>();
        const float v1 = 0.5f + sign * 0.5f * t1 / glm::half_pi<float>();
        AddBand(mesh, segments, r0, y0, r1, y1, v0, v1);
    }
}

// The kind comes first because different shapes can have the same numbers, as a cylinder and a
// cone do. A quad of 0.5 by 0.25 gives "Quad:0.5:0.25".
std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string key = kind;
    for (float v : values) key += fmt::format(":{}", v);
    return key;
}

}  // namespace

MeshPtr Primitives::Box(const glm::vec3& sizeIn) {
    const glm::vec3 size{ClampSize(sizeIn.x, "box width"), ClampSize(sizeIn.y, "box height"),
                         ClampSize(sizeIn.z, "box depth")};
    return Cached(Key("Box", {size.x, size.y, size.z}), [&](Mesh& m) {
        const glm::vec3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            for (float s : {1.0f, -1.0f}) {
                glm::vec3 n(0.0f);
                n[axis] = s;
                // The other two axes follow cyclically: for axis 1 (Y), u is Z and v is X. Both
                // faces of an axis pass their corners in the same order, so only the normal tells
                // AddQuad which way a face looks.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                auto corner = [&](float a, float b) {
                    glm::vec3 p(0.0f);
                    p[axis] = s * h[axis];
                    p[u] = a * h[u];
                    p[v] = b * h[v];
                    return p;
                };
                m.AddQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n);
            }
        }
    });
}

MeshPtr Primitives::Cylinder(float radius, float height, int segments) {
    radius = ClampSize(radius, "cylinder radius");
    height = ClampSize(height, "cylinder height");
    segments = ClampCount(segments, 3, 128, "cylinder segments");
    return Cached(Key("Cylinder", {radius, height, static_cast<float>(segments)}), [&](Mesh& m) {
        const float h = height * 0.5f;
        AddBand(m, segments, radius, -h, radius, h, 0.0f, 1.0f);
        AddCap(m, segments, radius, h, true);
        AddCap(m, segments, radius, -h, false);
    });
}

MeshPtr Primitives::Cone(float radius, float height, int segments) {
    radius = ClampSize(radius, "cone radius");
    height = ClampSize(height, "cone height");
    segments = ClampCount(segments, 3, 128, "cone segments");
    return Cached(Key("Cone", {radius, height, static_cast<float>(segments)}), [&](Mesh& m) {
        const float h = height * 0.5f;
        // The zero upper radius turns the band into triangles meeting at the apex, so only the
        // base needs a cap.
        AddBand(m, segments, radius, -h, 0.0f, h, 0.0f, 1.0f);
        AddCap(m, segments, radius, -h, false);
    });
}

MeshPtr Primitives::Sphere(float radius, int segments, int rings) {
    radius = ClampSize(radius, "sphere radius");
    segments = ClampCount(segments, 3, 128, "sphere segments");
    rings = ClampCount(rings, 2, 64, "sphere rings");
    return Cached(Key("Sphere", {radius, static_cast<float>(segments), static_cast<float>(rings)}), [&](Mesh& m) {
        // An odd count gives the spare ring to the lower half: 5 rings become 2 above and 3 below.
        // The minimum of 2 leaves at least one for each.
        const int half = std::max(1, rings / 2);
        AddDome(m, segments, half, radius, 0.0f, true);
        AddDome(m, segments, rings - half, radius, 0.0f, false);
    });
}

MeshPtr Primitives::Capsule(float radius, float height, int segments, int rings) {
    radius = ClampSize(radius, "capsule radius");
    // A height too small for both half spheres is raised without a warning. Radius 0.5 with height
    // 0.6 becomes height 1, which is a sphere.
    height = std::max(ClampSize(height, "capsule height"), 2.0f * radius);
    segments = ClampCount(segments, 3, 128, "capsule segments");
    rings = ClampCount(rings, 2, 64, "capsule rings");
    return Cached(Key("Capsule", {radius, height, static_cast<float>(segments), static_cast<float>(rings)}), [&](Mesh& m) {
        const float middle = height * 0.5f - radius;
        // Half the length of the straight part: height 2 and radius 0.5 give 0.5, so the side runs
        // from -0.5 to 0.5. At 0 the band is left out, since it would have no slope to take a
        // normal from.
        if (middle > 0.0f) AddBand(m, segments, radius, -middle, radius, middle, 0.25f, 0.75f);
        const int half = std::max(1, rings / 2);
        AddDome(m, segments, half, radius, middle, true);
        AddDome(m, segments, half, radius, -middle, false);
    });
}

MeshPtr Primitives::Plane(const glm::vec2& sizeIn, int subdivisions) {
    const glm::vec2 size{ClampSize(sizeIn.x, "plane width"), ClampSize(sizeIn.y, "plane depth")};
    subdivisions = ClampCount(subdivisions, 1, 256, "plane subdivisions");
    return Cached(Key("Plane", {size.x, size.y, static_cast<float>(subdivisions)}), [&](Mesh& m) {
        const float n = static_cast<float>(subdivisions);
        for (int i = 0; i < subdivisions; ++i) {
            for (int j = 0; j < subdivisions; ++j) {
                // UVs run once over the whole plane, not once per quad. With size 10 and 2
                // subdivisions, the first quad spans x from -5 to 0 and u from 0 to 0.5.
                const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
                const float v0 = static_cast<float>(j) / n, v1 = static_cast<float>(j + 1) / n;
                auto p = [&](float u, float v) { return glm::vec3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y); };
                m.AddQuad(p(u0, v0), p(u1, v0), p(u1, v1), p(u0, v1), {0, 1, 0}, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
            }
        }
    });
}

MeshPtr Primitives::Quad(const glm::vec2& sizeIn) {
    const glm::vec2 size{ClampSize(sizeIn.x, "quad width"), ClampSize(sizeIn.y, "quad height")};
    return Cached(Key("Quad", {size.x, size.y}), [&](Mesh& m) {
        const glm::vec2 h = size * 0.5f;
        m.AddQuad({-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    });
}

MeshPtr Primitives::Combine(std::span<const MeshPart> parts, std::string name) {
    auto out = std::make_shared<Mesh>(std::move(name));
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const MeshPart& part = parts[p];
        if (!part.mesh) {
            Log::Warning("Primitives::Combine: part {} of '{}' has no mesh, skipped", p, out->GetName());
            continue;
        }
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // turns the direction (1, 1, 0) into (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        // A mirroring transform turns the winding over; swap two corners to keep faces outward.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        // Taken before this part's vertices are added, so its indices can be shifted past the
        // earlier parts. After a part with 24 vertices, index 0 of the next becomes 24.
        const auto base = static_cast<std::uint32_t>(out->vertices.size());
        // Copied by value because the source mesh may be shared through the cache and must stay as
        // it is.
        for (MeshVertex v : part.mesh->vertices) {
            v.position = glm::vec3(part.transform * glm::vec4(v.position, 1.0f));
            const glm::vec3 n = normalMatrix * v.normal;
            // A normal that the transform shrinks to nothing keeps its old direction, as
            // normalising it would divide by zero.
            v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
            v.colour *= part.colour;
            out->vertices.push_back(v);
        }
        const auto& idx = part.mesh->indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            out->indices.push_back(base + idx[i]);
            out->indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
            out->indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
        }
    }
    out->MarkChanged();
    return out;
}

std::size_t Primitives::CachedCount() { return Cache().size(); }
// After this the same parameters build a new mesh, which no longer shares a pointer, and so no
// longer batches, with copies made earlier.
void Primitives::ClearCache() { Cache().clear(); }

}  // namespace platform
