#pragma once
// The corners a crowd agent steers by, as the corridor's own findCorners finds them: the same
// points, flags and polygons, bit for bit, for less. A walker's corridor is one or two polygons
// long nearly always and runs straight to its end; the library's way there measures the distance
// from the agent and from its goal to every edge of the end polygons, only to learn that both lie
// inside them. Here the same crossing test alone tells that, and only a point outside a polygon
// (or a corridor with an off-mesh link, or a polygon that is gone) takes the library's way.
// Internal to the crowd update (CrowdStep.cpp).

#include "DetourNavMesh.h"

class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;

namespace platform {

/// The corners of `corridor` from where it stands to its target, at most `maxCorners` of them;
/// returns how many. `filter` is the one the corridor was planned with.
int FindCorridorCorners(dtPathCorridor& corridor, dtNavMeshQuery& query, const dtQueryFilter* filter,
                        float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners);

}  // namespace platform
