#include "platform/navigation/CrowdCorridor.h"

#include "DetourCommon.h"
#include "DetourNavMeshQuery.h"
#include "DetourPathCorridor.h"

#include <cstring>

namespace platform {

namespace {

// Corners closer than this to the agent are behind it (the corridor's own limit).
constexpr float kMinTargetDist = 0.01f;
// Longest corridor whose move is done here (the path is copied once per move).
constexpr int kMostMovedPolys = 32;

// The library's straight path gives up the moment something unusual comes up, and so does this
// one: the caller then asks the library.
enum class Step { More, Done, Unusual };

struct StraightPath {
    float* verts;
    unsigned char* flags;
    dtPolyRef* refs;
    int count;
    int max;

    // A point equal to the last one only takes over its flags and polygon.
    Step Append(const float* pos, unsigned char flag, dtPolyRef ref) {
        if (count > 0 && dtVequal(&verts[(count - 1) * 3], pos)) {
            flags[count - 1] = flag;
            refs[count - 1] = ref;
            return Step::More;
        }
        dtVcopy(&verts[count * 3], pos);
        flags[count] = flag;
        refs[count] = ref;
        ++count;
        return count >= max || flag == DT_STRAIGHTPATH_END ? Step::Done : Step::More;
    }
};

// The library's point-in-polygon test (x and z), the same operations in the same order.
bool Inside(const dtMeshTile& tile, const dtPoly& poly, const float* pos) {
    bool inside = false;
    const int nv = poly.vertCount;
    for (int i = 0, j = nv - 1; i < nv; j = i++) {
        const float* vi = &tile.verts[poly.verts[i] * 3];
        const float* vj = &tile.verts[poly.verts[j] * 3];
        if (((vi[2] > pos[2]) != (vj[2] > pos[2])) &&
            (pos[0] < (vj[0] - vi[0]) * (pos[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
    }
    return inside;
}

// The point of the polygon's boundary nearest to `pos`, or `pos` itself when it lies inside: the
// crossing test of the library's, which then also measures every edge for the outside case.
Step ClosestOnBoundary(const dtNavMesh& mesh, const dtNavMeshQuery& query, dtPolyRef ref, const float* pos,
                       float* closest) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return Step::Unusual;
    if (Inside(*tile, *poly, pos)) {
        dtVcopy(closest, pos);
        return Step::More;
    }
    return dtStatusSucceed(query.closestPointOnPolyBoundary(ref, pos, closest)) ? Step::More : Step::Unusual;
}

// The edge two ground polygons share; Unusual for an off-mesh link, polygons that do not meet, or
// a link across a tile border that covers only part of the edge (the baked meshes have none).
Step Portal(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to, float* left, float* right) {
    const dtMeshTile* fromTile = nullptr;
    const dtPoly* fromPoly = nullptr;
    const dtMeshTile* toTile = nullptr;
    const dtPoly* toPoly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(from, &fromTile, &fromPoly)) ||
        dtStatusFailed(mesh.getTileAndPolyByRef(to, &toTile, &toPoly)))
        return Step::Unusual;
    if (fromPoly->getType() != DT_POLYTYPE_GROUND || toPoly->getType() != DT_POLYTYPE_GROUND) return Step::Unusual;
    const dtLink* link = nullptr;
    for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next) {
        if (fromTile->links[i].ref == to) {
            link = &fromTile->links[i];
            break;
        }
    }
    if (!link || (link->side != 0xff && (link->bmin != 0 || link->bmax != 255))) return Step::Unusual;
    dtVcopy(left, &fromTile->verts[fromPoly->verts[link->edge] * 3]);
    dtVcopy(right, &fromTile->verts[fromPoly->verts[(link->edge + 1) % int(fromPoly->vertCount)] * 3]);
    return Step::More;
}

// The funnel over the corridor's portals, without the crossings (the crowd asks for none).
Step FindStraightPath(const dtNavMesh& mesh, const dtNavMeshQuery& query, const float* startPos, const float* endPos,
                      const dtPolyRef* path, int pathSize, StraightPath& out) {
    if (!dtVisfinite(startPos) || !dtVisfinite(endPos) || pathSize <= 0 || !path[0] || out.max <= 0)
        return Step::Unusual;
    float closestStart[3], closestEnd[3];
    if (ClosestOnBoundary(mesh, query, path[0], startPos, closestStart) == Step::Unusual ||
        ClosestOnBoundary(mesh, query, path[pathSize - 1], endPos, closestEnd) == Step::Unusual)
        return Step::Unusual;
    if (out.Append(closestStart, DT_STRAIGHTPATH_START, path[0]) == Step::Done) return Step::Done;

    if (pathSize > 1) {
        float apex[3], portalLeft[3], portalRight[3];
        dtVcopy(apex, closestStart);
        dtVcopy(portalLeft, apex);
        dtVcopy(portalRight, apex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyRef leftRef = path[0], rightRef = path[0];
        // One side of the funnel crossed the other: the corner on that side is the next point, and
        // the funnel starts over from it. True once the path is full or at its end.
        auto turnAt = [&](const float* corner, int cornerIndex, dtPolyRef cornerRef) {
            dtVcopy(apex, corner);
            apexIndex = cornerIndex;
            const unsigned char flag = cornerRef ? 0 : DT_STRAIGHTPATH_END;
            const bool done = out.Append(apex, flag, cornerRef) == Step::Done;
            dtVcopy(portalLeft, apex);
            dtVcopy(portalRight, apex);
            leftIndex = rightIndex = apexIndex;
            return done;
        };
        for (int i = 0; i < pathSize; ++i) {
            float left[3], right[3];
            if (i + 1 < pathSize) {
                if (Portal(mesh, path[i], path[i + 1], left, right) == Step::Unusual) return Step::Unusual;
                // Starting right at the first portal: it is passed already.
                if (i == 0) {
                    float t;
                    if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
                }
            } else {
                dtVcopy(left, closestEnd);
                dtVcopy(right, closestEnd);
            }

            if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
                if (dtVequal(apex, portalRight) || dtTriArea2D(apex, portalLeft, right) > 0.0f) {
                    dtVcopy(portalRight, right);
                    rightRef = i + 1 < pathSize ? path[i + 1] : 0;
                    rightIndex = i;
                } else {
                    if (turnAt(portalLeft, leftIndex, leftRef)) return Step::Done;
                    i = apexIndex;
                    continue;
                }
            }

            if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
                if (dtVequal(apex, portalLeft) || dtTriArea2D(apex, portalRight, left) < 0.0f) {
                    dtVcopy(portalLeft, left);
                    leftRef = i + 1 < pathSize ? path[i + 1] : 0;
                    leftIndex = i;
                } else {
                    if (turnAt(portalRight, rightIndex, rightRef)) return Step::Done;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    out.Append(closestEnd, DT_STRAIGHTPATH_END, 0);
    return Step::Done;
}

}  // namespace

int FindCorridorCorners(dtPathCorridor& corridor, dtNavMeshQuery& query, const dtQueryFilter* filter,
                        float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners) {
    const dtNavMesh* mesh = query.getAttachedNavMesh();
    const float* pos = corridor.getPos();
    StraightPath out{cornerVerts, cornerFlags, cornerPolys, 0, maxCorners};
    if (!mesh || FindStraightPath(*mesh, query, pos, corridor.getTarget(), corridor.getPath(),
                                  corridor.getPathCount(), out) == Step::Unusual)
        return corridor.findCorners(cornerVerts, cornerFlags, cornerPolys, maxCorners, &query, filter);

    // Corners the agent already stands on are dropped, one by one as the corridor does (no off-mesh
    // links come this way).
    int count = out.count;
    while (count > 0 && dtVdist2DSqr(&cornerVerts[0], pos) <= dtSqr(kMinTargetDist)) {
        --count;
        if (count == 0) break;
        std::memmove(cornerFlags, cornerFlags + 1, sizeof(unsigned char) * std::size_t(count));
        std::memmove(cornerPolys, cornerPolys + 1, sizeof(dtPolyRef) * std::size_t(count));
        std::memmove(cornerVerts, cornerVerts + 3, sizeof(float) * 3 * std::size_t(count));
    }
    return count;
}

void MoveCorridorPosition(dtPathCorridor& corridor, const float* position, dtNavMeshQuery& query,
                          const dtQueryFilter* filter) {
    // Within the first polygon the surface search stops at once: the new place is `position` and
    // the path is kept as it is; then the height of the mesh there, the old one where it has none.
    const dtNavMesh* mesh = query.getAttachedNavMesh();
    const int count = corridor.getPathCount();
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!mesh || count < 1 || count > kMostMovedPolys || !dtVisfinite(corridor.getPos()) || !dtVisfinite(position) ||
        dtStatusFailed(mesh->getTileAndPolyByRef(corridor.getFirstPoly(), &tile, &poly)) ||
        !Inside(*tile, *poly, position)) {
        corridor.movePosition(position, &query, filter);
        return;
    }
    const dtPolyRef first = corridor.getFirstPoly();
    // A path that comes back through its first polygon would be cut short there.
    for (int i = 1; i < count; ++i) {
        if (corridor.getPath()[i] == first) {
            corridor.movePosition(position, &query, filter);
            return;
        }
    }
    float moved[3];
    dtVcopy(moved, position);
    float height = corridor.getPos()[1];
    query.getPolyHeight(first, moved, &height);
    moved[1] = height;
    // The corridor takes a new place only with a reset, which also drops the path and target:
    // both are put back as they were.
    dtPolyRef path[kMostMovedPolys];
    std::memcpy(path, corridor.getPath(), sizeof(dtPolyRef) * std::size_t(count));
    float target[3];
    dtVcopy(target, corridor.getTarget());
    corridor.reset(first, moved);
    corridor.setCorridor(target, path, count);
}

}  // namespace platform
