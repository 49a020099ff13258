#pragma once
// Baking a tiled navigation mesh from walkable triangles and obstacle footprints. Used by
// NavigationWorld; not meant for game code.

#include "platform/navigation/NavigationWorld.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <vector>

class dtNavMesh;

namespace platform {

struct BakeShape {
    enum class Kind { Walkable, Box, Cylinder };
    Kind kind = Kind::Walkable;
    /// Walkable: x, y, z per vertex. Box: the four footprint corners at the centre height.
    /// Cylinder: the base centre.
    std::vector<float> vertices;
    std::vector<int> triangles;  ///< Walkable only, facing up
    float radius = 0.0f;         ///< Cylinder only
    float bottom = 0.0f;         ///< Obstacles: the height range they cut
    float top = 0.0f;
};

struct BakeResult {
    dtNavMesh* mesh = nullptr;  ///< owned by the caller (dtFreeNavMesh); nullptr on failure
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    int tileCount = 0;
};

/// Points the navigation library's allocations at the engine's object heap, so that the crowd's
/// per-agent state shares its huge pages. Called before the first navigation allocation (baking,
/// a world's construction); every later call does nothing.
void UseObjectHeapForNavigation();

/// Empty text when the settings are inside their documented limits, else what is wrong.
std::string CheckBuildSettings(const NavMeshBuildSettings& settings);

/// Bakes the shapes. Failures are logged and give a result without mesh.
BakeResult BakeNavMesh(const NavMeshBuildSettings& settings, std::span<const BakeShape* const> shapes);

}  // namespace platform
