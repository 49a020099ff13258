#pragma once
// Two corridor calls of the crowd update (CrowdStep.cpp), done the way the corridor does them, with
// the same results bit for bit, for less:
//  - the corners an agent steers by. A walker's corridor is one or two polygons long nearly always
//    and runs straight to its end; the corridor's own way there measures the distance from the
//    agent and from its goal to every edge of the end polygons, only to learn that both lie inside
//    them. Here the same crossing test alone tells that.
//  - the move of its position over the mesh. A walker moves a few centimetres an update and nearly
//    always stays in the polygon it stood in; the corridor's own move sets up a search over the
//    polygons around to find that out. Here the crossing test the search starts with tells it.
// Only a point outside a polygon (or an off-mesh link, a polygon that is gone, a long corridor)
// takes the corridor's own way.

#include "DetourNavMesh.h"

class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;

namespace platform {

/// The corners of `corridor` from where it stands to its target, at most `maxCorners` of them;
/// returns how many. `filter` is the one the corridor was planned with.
int FindCorridorCorners(dtPathCorridor& corridor, dtNavMeshQuery& query, const dtQueryFilter* filter,
                        float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners);

/// Moves the corridor's position toward `position` over the mesh, as its movePosition does.
void MoveCorridorPosition(dtPathCorridor& corridor, const float* position, dtNavMeshQuery& query,
                          const dtQueryFilter* filter);

}  // namespace platform
