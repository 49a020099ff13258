/*
 * Turns walkable triangles and obstacle footprints into a tiled Detour navigation mesh.
 * BakeNavMesh validates the settings, merges the walkable shapes into one Geometry, lays a grid of
 * square tiles over its bounds and runs BuildTile on them one after another, adding the packed
 * bytes to the mesh. BuildTile takes one tile through the Recast passes, from voxels to polygons,
 * and reads the Geometry without changing it. A failing tile discards the whole mesh, while a tile
 * with nothing walkable is simply left out.
 */
#include "platform/navigation/NavMeshBake.h"

#include "platform/core/ObjectHeap.h"
#include "platform/log/Log.h"

#include "DetourAlloc.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// Passes Recast's errors and warnings to the engine log; progress messages match neither branch
// and are dropped.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // The length is clamped first because a negative int cast to size_t would become an
        // enormous view.
        std::string_view text(message, std::size_t(std::max(length, 0)));
        if (category == RC_LOG_ERROR) Log::Error("Navigation bake: {}", text);
        else if (category == RC_LOG_WARNING) Log::Warning("Navigation bake: {}", text);
    }
};

// One deleter for all the Recast types: the pointer type picks the overload, so each object goes
// back through its own rcFree function on every early return of BuildTile.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// The walkable input shared by all tiles. Vertices are flat x, y, z triples, and triangle t owns
// indices t * 3 to t * 3 + 2 and bounds t * 4 to t * 4 + 3, so both arrays must keep the same
// order. The obstacle pointers are borrowed from the caller and must outlive the bake.
struct Geometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<float> triangleBounds;  // min x, min z, max x, max z per triangle
    std::vector<const BakeShape*> obstacles;
};

// Three outcomes: failed is set; data is null without failed, meaning an empty tile; or data holds
// bytes from Detour's allocator, which the receiver must hand to the mesh or release with dtFree.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    bool failed = false;
};

// One tile: rasterise the triangles that touch it, cut the footprints, erode by the agent radius
// (so footprints grow by it), then region, contour and polygon passes.
TileData BuildTile(BakeContext& ctx, const NavMeshBuildSettings& s, const Geometry& geometry, int tileX, int tileY,
                   const float* meshMin, const float* meshMax) {
    TileData out;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding never grants the agent more
    // than it can do. With cells 0.25 high, a height of 1.8 becomes 8 cells and a climb of 0.4
    // becomes 1.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    // A length shorter than one cell truncates to 0, which turns off the splitting of long edges.
    cfg.maxEdgeLen = int(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The region settings are side lengths in cells, while Recast wants areas: a size of 8 means
    // 64 cells.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The border gives erosion and the region pass ground beyond the tile's edge, so neighbouring
    // tiles agree where they meet. A radius of 2 cells gives a border of 5, and a 64-cell tile is
    // voxelised as 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    const float tileWorld = float(s.tileSize) * s.cellSize;
    // The tile's box is widened by the border on both sides and must match width and height above.
    // With 64 cells of 0.25, tile 2 covers 32 to 48 from the mesh minimum; a border of 5 cells
    // stretches that to 30.75 to 49.25, which is 74 cells. tileY runs along z.
    cfg.bmin[0] = meshMin[0] + float(tileX) * tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = meshMin[1];
    cfg.bmin[2] = meshMin[2] + float(tileY) * tileWorld - float(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = meshMin[0] + float(tileX + 1) * tileWorld + float(cfg.borderSize) * cfg.cs;
    cfg.bmax[1] = meshMax[1];
    cfg.bmax[2] = meshMin[2] + float(tileY + 1) * tileWorld + float(cfg.borderSize) * cfg.cs;

    std::vector<int> tris;
    for (std::size_t t = 0; t * 3 < geometry.triangles.size(); ++t) {
        const float* b = &geometry.triangleBounds[t * 4];
        // Skips triangles whose x/z box misses the widened tile; one that only touches its edge is
        // kept. Height needs no test, since every tile spans the mesh's full vertical range.
        if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2]) continue;
        // The copied indices still point into the full vertex array, which is why the passes below
        // receive all the vertices.
        tris.insert(tris.end(), geometry.triangles.begin() + std::ptrdiff_t(t * 3),
                    geometry.triangles.begin() + std::ptrdiff_t(t * 3 + 3));
    }
    if (tris.empty()) return out;
    const int triCount = int(tris.size() / 3);
    const int vertCount = int(geometry.vertices.size() / 3);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out.failed = true;
        return out;
    }
    // Zero is the null area, and the marking below changes only triangles within the slope limit.
    // Steeper ones are still rasterised, so they take up space without being walkable.
    std::vector<unsigned char> areas(std::size_t(triCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), vertCount, tris.data(), triCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), vertCount, tris.data(), areas.data(), triCount, *solid,
                              cfg.walkableClimb)) {
        out.failed = true;
        return out;
    }
    // This filter can make spans walkable again, so it has to run before the ledge filter or it
    // would undo part of that one's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        out.failed = true;
        return out;
    }
    // The compact field holds its own copy of what later passes need, so the larger voxel field is
    // released early.
    solid.reset();

    // Footprints are cut before eroding, so the walkable area keeps the agent radius off them too.
    // Their height range reaches two cells below, so ground level with their base is always cut.
    const float below = 2.0f * cfg.ch;
    for (const BakeShape* obstacle : geometry.obstacles) {
        if (obstacle->kind == BakeShape::Kind::Box) {
            rcMarkConvexPolyArea(&ctx, obstacle->vertices.data(), 4, obstacle->bottom - below, obstacle->top,
                                 RC_NULL_AREA, *chf);
        } else {
            const float base[3] = {obstacle->vertices[0], obstacle->vertices[1] - below, obstacle->vertices[2]};
            // The height is measured from the lowered base, so the same amount is added to keep
            // the top in place: bottom 1, top 3 and below 0.5 give a base at 0.5 and a height of
            // 2.5.
            rcMarkCylinderArea(&ctx, base, obstacle->radius, obstacle->top - obstacle->bottom + below, RC_NULL_AREA,
                               *chf);
        }
    }
    // The order matters: erosion changes the walkable area, the distance field measures what is
    // left, and the regions are grown from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        out.failed = true;
        return out;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        out.failed = true;
        return out;
    }
    if (contours->nconts == 0) return out;  // nothing walkable in this tile
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        out.failed = true;
        return out;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        out.failed = true;
        return out;
    }
    if (polys->npolys == 0) return out;
    if (polys->nverts >= 0xffff) {
        Log::Error("Navigation bake: tile ({}, {}) has too many vertices; use a smaller tileSize", tileX, tileY);
        out.failed = true;
        return out;
    }
    // The default query filter accepts only polygons with at least one flag set, so a polygon left
    // at 0 would be ignored by path searches.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    // Voxels round the floor up to the top of its cell, which would leave every unit standing a cell
    // above the ground it walks on. Lowering the tile by one cell puts the mesh back on the surface.
    polys->bmin[1] -= cfg.ch;
    polys->bmax[1] -= cfg.ch;
    // Polygon vertices are cell offsets from bmin and moved with it, but detail vertices are world
    // positions and must be lowered one by one to stay on the same surface.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;

    dtNavMeshCreateParams params{};
    // These pointers are borrowed from polys and detail, which must live until the packing call
    // has copied them into its own buffer.
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // The agent sizes go in as world units here, not as the cell counts held in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tileX;
    params.tileY = tileY;
    params.tileLayer = 0;
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        Log::Error("Navigation bake: could not pack tile ({}, {})", tileX, tileY);
        out.failed = true;
    }
    // Success without data counts as a failure, so that null data without failed can only mean an
    // empty tile.
    out.failed = out.failed || out.data == nullptr;
    return out;
}

// Gives the smallest number of bits whose power of two reaches count: 1 gives 0, 5 gives 3 and 8
// gives 3. The caller caps count, which keeps the shift within an int.
int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

// Reports only the first problem in list order. The ranges alone are not enough: a height of 100
// and a cellHeight of 0.01 both pass, but make 10000 cells, which the ratio check at the end
// refuses.
std::string CheckBuildSettings(const NavMeshBuildSettings& s) {
    auto range = [](float value, float low, float high, bool lowOpen, const char* name) -> std::string {
        // NaN and infinity fail here whatever the limits. With lowOpen the lower limit itself is
        // refused, so an agentHeight of 0 is reported as outside (0, 100].
        bool ok = std::isfinite(value) && (lowOpen ? value > low : value >= low) && value <= high;
        return ok ? std::string() : fmt::format("{} = {} is outside {}{}, {}]", name, value, lowOpen ? "(" : "[", low, high);
    };
    auto irange = [](int value, int low, int high, const char* name) -> std::string {
        return (value >= low && value <= high) ? std::string()
                                               : fmt::format("{} = {} is outside [{}, {}]", name, value, low, high);
    };
    for (std::string problem : {
             range(s.cellSize, 0.01f, 10.0f, false, "cellSize"),
             range(s.cellHeight, 0.01f, 10.0f, false, "cellHeight"),
             range(s.agentRadius, 0.0f, 50.0f, false, "agentRadius"),
             range(s.agentHeight, 0.0f, 100.0f, true, "agentHeight"),
             range(s.agentMaxClimb, 0.0f, 100.0f, false, "agentMaxClimb"),
             range(s.agentMaxSlope, 0.0f, 90.0f, false, "agentMaxSlope"),
             irange(s.regionMinSize, 0, 150, "regionMinSize"),
             irange(s.regionMergeSize, 0, 150, "regionMergeSize"),
             range(s.edgeMaxLength, 0.0f, 1000.0f, false, "edgeMaxLength"),
             range(s.edgeMaxError, 0.1f, 3.0f, false, "edgeMaxError"),
             range(s.detailSampleDistance, 0.0f, 16.0f, false, "detailSampleDistance"),
             range(s.detailSampleMaxError, 0.0f, 16.0f, false, "detailSampleMaxError"),
             irange(s.tileSize, 16, 1024, "tileSize"),
             irange(s.maxAgents, 1, 65536, "maxAgents"),
             range(s.maxAgentRadius, 0.0f, 50.0f, true, "maxAgentRadius"),
             irange(s.maxPathRequestsPerUpdate, 1, 100000, "maxPathRequestsPerUpdate"),
             irange(s.maxSearchNodes, 64, 65535, "maxSearchNodes"),
         }) {
        if (!problem.empty()) return problem;
    }
    // Heights are counted in cells of 13 bits in the voxel passes.
    if (s.agentHeight / s.cellHeight > 4000.0f) return "agentHeight is too many cellHeights tall";
    return {};
}

void UseObjectHeapForNavigation() {
    // The static's initialiser runs once, even with several threads calling. It has to come before
    // any Detour allocation, because a block must be freed by the same heap that handed it out.
    // Recast's own allocator is not redirected.
    [[maybe_unused]] static const bool installed = [] {
        dtAllocSetCustom([](std::size_t bytes, dtAllocHint) { return object_heap::AllocateBlock(bytes); },
                         [](void* pointer) { object_heap::FreeBlock(pointer); });
        return true;
    }();
}

BakeResult BakeNavMesh(const NavMeshBuildSettings& s, std::span<const BakeShape* const> shapes) {
    UseObjectHeapForNavigation();
    BakeResult result;
    if (std::string problem = CheckBuildSettings(s); !problem.empty()) {
        Log::Error("Navigation bake refused: {}", problem);
        return result;
    }
    Geometry geometry;
    for (const BakeShape* shape : shapes) {
        if (shape->kind != BakeShape::Kind::Walkable) {
            geometry.obstacles.push_back(shape);
            continue;
        }
        // Taken before the insert, since each shape's indices count from its own first vertex:
        // after a shape of 4 vertices, the next one's triangle 0, 1, 2 becomes 4, 5, 6.
        int base = int(geometry.vertices.size() / 3);
        geometry.vertices.insert(geometry.vertices.end(), shape->vertices.begin(), shape->vertices.end());
        for (int index : shape->triangles) geometry.triangles.push_back(base + index);
    }
    if (geometry.triangles.empty()) {
        Log::Error("Navigation bake refused: no walkable geometry is registered");
        return result;
    }
    float meshMin[3], meshMax[3];
    rcCalcBounds(geometry.vertices.data(), int(geometry.vertices.size() / 3), meshMin, meshMax);
    // Leaves headroom above the highest ground. The bounds handed back in the result include this
    // extra height.
    meshMax[1] += s.agentHeight;
    geometry.triangleBounds.reserve(geometry.triangles.size() / 3 * 4);
    for (std::size_t t = 0; t < geometry.triangles.size(); t += 3) {
        float b[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (int k = 0; k < 3; ++k) {
            const float* v = &geometry.vertices[std::size_t(geometry.triangles[t + std::size_t(k)]) * 3];
            b[0] = std::min(b[0], v[0]);
            b[1] = std::min(b[1], v[2]);
            b[2] = std::max(b[2], v[0]);
            b[3] = std::max(b[3], v[2]);
        }
        geometry.triangleBounds.insert(geometry.triangleBounds.end(), b, b + 4);
    }

    int gridWidth = 0, gridHeight = 0;
    rcCalcGridSize(meshMin, meshMax, s.cellSize, &gridWidth, &gridHeight);
    // Rounds up so that a partly filled last tile is kept: 130 cells at 64 per tile make 3 tiles.
    // The minimum of 1 covers ground so narrow that its grid size rounds to 0.
    const int tilesX = std::max(1, (gridWidth + s.tileSize - 1) / s.tileSize);
    const int tilesY = std::max(1, (gridHeight + s.tileSize - 1) / s.tileSize);
    const long long tileTotal = (long long)tilesX * tilesY;
    const int tileBits = BitsFor(int(std::min<long long>(tileTotal, 1 << 20)));
    if (tileTotal > 16384 || tileBits > 14) {
        Log::Error("Navigation bake refused: {} x {} tiles is more than 16384; raise tileSize or cellSize", tilesX,
                   tilesY);
        return result;
    }
    // Polygon references are 32 bits: tile, polygon and a salt of at least 10 bits share them.
    const int polyBits = 22 - tileBits;

    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    // Origin and tile size must match the arithmetic in BuildTile, or tiles would be looked up in
    // a different place from where their polygons lie.
    std::copy(meshMin, meshMin + 3, params.orig);
    params.tileWidth = float(s.tileSize) * s.cellSize;
    params.tileHeight = params.tileWidth;
    // 100 tiles need 7 bits, giving 128 tile slots and 15 bits, or 32768 polygons, per tile. At
    // the limit of 16384 tiles only 8 bits remain, so a tile can hold 256 polygons.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        Log::Error("Navigation bake: could not set up a mesh of {} tiles", tileTotal);
        return result;
    }

    BakeContext ctx;
    int built = 0;
    for (int y = 0; y < tilesY; ++y) {
        for (int x = 0; x < tilesX; ++x) {
            TileData tile = BuildTile(ctx, s, geometry, x, y, meshMin, meshMax);
            if (tile.failed) {
                dtFree(tile.data);
                dtFreeNavMesh(mesh);
                Log::Error("Navigation bake failed at tile ({}, {})", x, y);
                return result;
            }
            if (!tile.data) continue;
            const dtMeshHeader* header = reinterpret_cast<const dtMeshHeader*>(tile.data);
            // Too many polygons would overflow their share of the reference bits. The mesh owns
            // the bytes only once addTile succeeds, so both refusals free them here, and
            // afterwards dtFreeNavMesh releases them.
            if (header->polyCount > params.maxPolys ||
                dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(tile.data);
                dtFreeNavMesh(mesh);
                Log::Error("Navigation bake: tile ({}, {}) holds too many polygons; use a smaller tileSize", x, y);
                return result;
            }
            ++built;
        }
    }
    // A mesh without tiles is reported as a failure, so NavigationWorld::Bake returns before
    // replacing the mesh it already has.
    if (built == 0) {
        dtFreeNavMesh(mesh);
        Log::Error("Navigation bake: nothing is walkable (the ground is too small, too steep or covered by obstacles)");
        return result;
    }
    // The only place the mesh is set: every earlier return leaves it null, and from here the
    // caller must free it.
    result.mesh = mesh;
    result.boundsMin = {meshMin[0], meshMin[1], meshMin[2]};
    result.boundsMax = {meshMax[0], meshMax[1], meshMax[2]};
    result.tileCount = built;
    return result;
}

}  // namespace platform
