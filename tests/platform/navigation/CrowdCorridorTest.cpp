// The crowd's corner finder and corridor move against the corridor's own findCorners and
// movePosition they stand in for: on the same corridors both must give the same corners and leave
// the corridor the same, bit for bit.

#include "platform/navigation/CrowdCorridor.h"
#include "platform/navigation/NavMeshBake.h"

#include "DetourCommon.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "DetourPathCorridor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct MeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// A sloping field of many tiles with round and square footprints in it, so that corridors bend
// round them and cross tile borders, and a move changes the height.
class CrowdCorridor : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<BakeShape> shapes(1);
        shapes[0].kind = BakeShape::Kind::Walkable;
        shapes[0].vertices = {-30, 0, -30, -30, 0, 30, 30, 3, 30, 30, 3, -30};  // a gentle slope: heights differ
        shapes[0].triangles = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 24; ++i) {
            BakeShape cylinder;
            cylinder.kind = BakeShape::Kind::Cylinder;
            cylinder.vertices = {-22.0f + 2.0f * float(i), 0.0f, float((i * 7) % 11) * 4.0f - 20.0f};
            cylinder.radius = 0.6f + 0.4f * float(i % 4);
            cylinder.top = 5.0f;
            shapes.push_back(cylinder);
        }
        BakeShape box;
        box.kind = BakeShape::Kind::Box;
        box.vertices = {-10, 0, 14, -10, 0, 17, 12, 0, 17, 12, 0, 14};
        box.bottom = -1.0f;
        box.top = 5.0f;
        shapes.push_back(box);
        std::vector<const BakeShape*> pointers;
        for (const BakeShape& s : shapes) pointers.push_back(&s);
        NavMeshBuildSettings settings;
        settings.tileSize = 24;
        BakeResult baked = BakeNavMesh(settings, pointers);
        ASSERT_NE(baked.mesh, nullptr);
        ASSERT_GT(baked.tileCount, 4);
        mesh.reset(baked.mesh);
        query.reset(dtAllocNavMeshQuery());
        ASSERT_TRUE(dtStatusSucceed(query->init(mesh.get(), 4096)));
    }

    dtPolyRef Nearest(const float* p, float* on) const {
        const float extents[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef ref = 0;
        query->findNearestPoly(p, extents, &filter, &ref, on);
        return ref;
    }

    // Both finders on the corridor as it stands; a mismatch is described in `failure`.
    bool Same(dtPathCorridor& corridor, int maxCorners, std::string& failure) {
        float ourVerts[16 * 3], theirVerts[16 * 3];
        unsigned char ourFlags[16], theirFlags[16];
        dtPolyRef ourPolys[16], theirPolys[16];
        const int ours = FindCorridorCorners(corridor, *query, &filter, ourVerts, ourFlags, ourPolys, maxCorners);
        const int theirs = corridor.findCorners(theirVerts, theirFlags, theirPolys, maxCorners, query.get(), &filter);
        const std::size_t n = std::size_t(ours);
        if (ours == theirs && std::memcmp(ourVerts, theirVerts, n * 3 * sizeof(float)) == 0 &&
            std::memcmp(ourFlags, theirFlags, n) == 0 && std::memcmp(ourPolys, theirPolys, n * sizeof(dtPolyRef)) == 0)
            return true;
        const float* p = corridor.getPos();
        failure = "at (" + std::to_string(p[0]) + ", " + std::to_string(p[2]) + ") over " +
                  std::to_string(corridor.getPathCount()) + " polygons: " + std::to_string(ours) + " corners against " +
                  std::to_string(theirs);
        return false;
    }

    // Both moves toward `to`, the library's on `corridor` and ours on a copy of it.
    bool SameMove(dtPathCorridor& corridor, dtPathCorridor& copy, const float* to, std::string& failure) {
        copy.reset(corridor.getFirstPoly(), corridor.getPos());
        copy.setCorridor(corridor.getTarget(), corridor.getPath(), corridor.getPathCount());
        corridor.movePosition(to, query.get(), &filter);
        MoveCorridorPosition(copy, to, *query, &filter);
        const int n = corridor.getPathCount();
        if (n == copy.getPathCount() && std::memcmp(corridor.getPos(), copy.getPos(), 3 * sizeof(float)) == 0 &&
            std::memcmp(corridor.getTarget(), copy.getTarget(), 3 * sizeof(float)) == 0 &&
            std::memcmp(corridor.getPath(), copy.getPath(), std::size_t(n) * sizeof(dtPolyRef)) == 0)
            return true;
        failure = "moving to (" + std::to_string(to[0]) + ", " + std::to_string(to[2]) + "): at (" +
                  std::to_string(copy.getPos()[0]) + ", " + std::to_string(copy.getPos()[2]) + ") against (" +
                  std::to_string(corridor.getPos()[0]) + ", " + std::to_string(corridor.getPos()[2]) + "), " +
                  std::to_string(copy.getPathCount()) + " polygons against " + std::to_string(n);
        return false;
    }

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
};

// Random ways across the field, walked the way a crowd walks them (the corridor moved a step at a
// time, now and then off the mesh, its target slid now and then), the corners and the move checked
// at every step; and agents standing exactly on the corners and edges of their polygons, where the
// inside test is decided by a hair.
TEST_F(CrowdCorridor, CornersAndMovesAreTheCorridorsOwn) {
    std::mt19937 random(20261225u);
    std::uniform_real_distribution<float> field(-29.0f, 29.0f), unit(0.0f, 1.0f);
    dtPathCorridor corridor, copy;
    ASSERT_TRUE(corridor.init(256));
    ASSERT_TRUE(copy.init(256));
    std::vector<dtPolyRef> path(256);
    int checked = 0, multi = 0, bent = 0, crossed = 0;
    std::string failure;
    for (int way = 0; way < 300; ++way) {
        const float from[3] = {field(random), 0.0f, field(random)}, to[3] = {field(random), 0.0f, field(random)};
        float start[3], goal[3];
        const dtPolyRef startRef = Nearest(from, start), goalRef = Nearest(to, goal);
        if (!startRef || !goalRef) continue;
        int count = 0;
        if (dtStatusFailed(query->findPath(startRef, goalRef, start, goal, &filter, path.data(), &count, 256)) ||
            count == 0)
            continue;
        corridor.reset(startRef, start);
        corridor.setCorridor(goal, path.data(), count);
        for (int step = 0; step < 400 && corridor.getPathCount() > 0; ++step) {
            for (const int maxCorners : {4, 16}) {
                ASSERT_TRUE(Same(corridor, maxCorners, failure)) << failure << " (way " << way << ", step " << step << ")";
                ++checked;
            }
            multi += corridor.getPathCount() > 1;
            float corners[4 * 3];
            unsigned char flags[4];
            dtPolyRef polys[4];
            const int n = corridor.findCorners(corners, flags, polys, 4, query.get(), &filter);
            if (n == 0) break;
            bent += n > 1;
            // A step toward the next corner, a little off the line (and now and then off the mesh).
            float next[3];
            const float* p = corridor.getPos();
            float d[3];
            dtVsub(d, corners, p);
            const float len = dtVlen(d);
            const float stepLength = std::min(len, 0.15f + 0.3f * unit(random));
            dtVmad(next, p, d, len > 0.0f ? stepLength / len : 0.0f);
            next[0] += 0.2f * (unit(random) - 0.5f);
            next[2] += 0.2f * (unit(random) - 0.5f);
            if (step % 40 == 39) next[0] += 3.0f;  // into a footprint or off the field's edge now and then
            const dtPolyRef before = corridor.getFirstPoly();
            ASSERT_TRUE(SameMove(corridor, copy, next, failure)) << failure << " (way " << way << ", step " << step << ")";
            crossed += corridor.getFirstPoly() != before;
            if (step % 25 == 24) {
                float slid[3] = {corridor.getTarget()[0] + 2.0f * (unit(random) - 0.5f), 0.0f,
                                 corridor.getTarget()[2] + 2.0f * (unit(random) - 0.5f)};
                corridor.moveTargetPosition(slid, query.get(), &filter);
            }
        }
    }
    EXPECT_GT(multi, 1000);  // the walks cross polygons and bend round the footprints
    EXPECT_GT(bent, 100);
    EXPECT_GT(crossed, 500);  // moves that leave the first polygon take the corridor's own way

    // On the vertices and edge midpoints of polygons, toward a goal in a neighbour or farther.
    int edges = 0;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh.get())->getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh->getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                float mid[3];
                dtVlerp(mid, a, b, 0.5f);
                for (const float* at : {a, static_cast<const float*>(mid)}) {
                    const float to[3] = {field(random), 0.0f, field(random)};
                    float goal[3];
                    const dtPolyRef goalRef = Nearest(to, goal);
                    int count = 0;
                    if (!goalRef || dtStatusFailed(query->findPath(base | dtPolyRef(i), goalRef, at, goal, &filter,
                                                                   path.data(), &count, 256)))
                        continue;
                    corridor.reset(base | dtPolyRef(i), at);
                    corridor.setCorridor(goal, path.data(), count);
                    for (const int maxCorners : {1, 4, 16})
                        ASSERT_TRUE(Same(corridor, maxCorners, failure)) << failure << " (on an edge)";
                    // And a move from the edge onto the far side of the polygon's middle.
                    float across[3];
                    dtVlerp(across, at, &tile->verts[poly.verts[(v + 2) % poly.vertCount] * 3], 0.5f);
                    ASSERT_TRUE(SameMove(corridor, copy, across, failure)) << failure << " (from an edge)";
                    ++edges;
                }
            }
        }
    }
    EXPECT_GT(edges, 200);
    RecordProperty("steps_checked", checked);
}

}  // namespace
