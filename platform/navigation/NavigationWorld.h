#pragma once
// Navigation: a mesh baked from the walkable geometry a scene registers, and a crowd of agents
// walking on it.
//
//   auto& nav = engine.AddService<platform::NavigationWorld>();
//   nav.AddGroundRectangle({-20, -40}, {20, 40});          // the battlefield ground
//   nav.AddCylinderObstacle(towerPosition, 1.5f, 3.0f);    // a tower footprint units walk around
//   nav.Bake();                                            // agents already enabled join now
//
// Agents are NavMeshAgent components (NavMeshAgent.h); they join the crowd in OnEnable and leave it
// in OnDisable. The crowd steps in OnUpdate at a fixed rate in game (scaled) time, at most once per
// kCrowdStepInterval, by all the time gathered since its last step (so a frame longer than that is
// a step of its own); between steps each agent's pose runs on along the line the last step moved
// it, and what the game reads (position, remaining distance) is measured from that pose. The same
// battle takes the same steps at 30 and at 60 frames a second, and time scale 0 freezes every
// agent. Changing the geometry does nothing until the next Bake.
//
// Paths. The crowd library plans at most 8 new paths per update, so a battle that spawns thousands
// of units at once would leave them standing for seconds. Requests are therefore planned here, up to
// `maxPathRequestsPerUpdate` per crowd step (first come, first served), each by a straight walkability
// ray first (on an open battlefield that ray usually is the path) and by a full search only when it
// is blocked. An agent still waiting for its path walks straight at its destination meanwhile.
//
// Cost levers for large battles: with avoidance WhenCrowded (the default) an agent steers around
// others only while one is on a collision course with it, at low quality for one or two of them;
// stopped agents do no steering at all, and one that stands still with nobody overlapping it rests:
// the crowd update does no work of its own for it (no neighbour search, corridor or collision
// pass), while others still see it, walk round it and are pushed back by it. A walker that runs
// into a resting agent wakes it, and from the next update on the two are pushed apart as usual;
// resuming, warping or new settings wake it too. A resting agent's neighbour count is the one it came to rest with. A
// destination that moved a little (units chasing a moving target set it every physics step) slides
// the path's end over the surface instead of planning anew. Neighbour searches reach only as far
// as an agent's speed needs (a standing one: the bodies that can touch it), and every few seconds
// the crowd's records are put in the order of where the agents stand, so that neighbours' records
// lie near each other in memory; handles are untouched by that. The crowd update itself is ours
// (CrowdStep.cpp): it finds every agent's six nearest neighbours exactly, and the sampling is ours too
// (VelocitySampler.h: the library's choices, all candidates of a round scored together).

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgent;
struct dtCrowdNeighbour;

namespace platform {

class NavMeshAgent;
class VelocitySampler;

/// How the mesh is baked. Distances in metres, angles in degrees; "cells" are multiples of
/// cellSize (horizontal) or cellHeight (vertical). Bake refuses settings outside the limits.
struct NavMeshBuildSettings {
    /// Horizontal voxel size. Smaller is finer and slower to bake. Limit: 0.01 to 10. Keep it at
    /// about a third of agentRadius or less, or obstacles grow by up to a cell more than the radius.
    float cellSize = 0.2f;
    /// Vertical voxel size. Limit: 0.01 to 10.
    float cellHeight = 0.2f;
    /// Radius of the agents the mesh is baked for: the walkable area keeps this far from every edge
    /// and obstacle, so agent centres that stay on the mesh keep their bodies off the footprints.
    /// Limit: 0 to 50.
    float agentRadius = 0.5f;
    /// Free height an agent needs above the ground. Limit: > 0, up to 100.
    float agentHeight = 2.0f;
    /// Highest step an agent walks up. Limit: 0 to 100.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope. Limit: 0 to 90.
    float agentMaxSlope = 45.0f;
    /// Islands of fewer than this squared number of cells are dropped. Limit: 0 to 150.
    int regionMinSize = 8;
    /// Regions of fewer than this squared number of cells merge into neighbours. Limit: 0 to 150.
    int regionMergeSize = 20;
    /// Longest polygon edge along the mesh border (0: no limit). Limit: 0 to 1000.
    float edgeMaxLength = 12.0f;
    /// How far the simplified border may stray from the voxel outline, in cells. Limit: 0.1 to 3.
    float edgeMaxError = 1.3f;
    /// Spacing of the height samples of the detail mesh, in cells (0: none). Limit: 0 to 16.
    float detailSampleDistance = 6.0f;
    /// Largest height error of the detail mesh, in cell heights. Limit: 0 to 16.
    float detailSampleMaxError = 1.0f;
    /// Side of one tile in cells; large grounds are baked as a grid of tiles. Limit: 16 to 1024,
    /// and at most 16384 tiles in all.
    int tileSize = 64;
    /// Crowd places at start. When more agents join the crowd doubles, which re-plans every agent's
    /// path (within the per-update budget), so size it for the battle. Limit: 1 to 65536.
    int maxAgents = 512;
    /// Largest agent radius the crowd is set up for; larger agents are clamped to it. Limit: > 0.
    float maxAgentRadius = 2.0f;
    /// Paths planned per crowd step; further requests wait, their agents walking straight meanwhile.
    /// Limit: 1 to 100000.
    int maxPathRequestsPerUpdate = 128;
    /// Search nodes of one path query; a path that needs more ends partway and is continued by
    /// the crowd once the agent nears its end. Limit: 64 to 65535.
    int maxSearchNodes = 4096;
};

/// Obstacle avoidance between agents.
enum class NavAvoidance : std::uint8_t {
    None,         ///< only separation and collision resolution (cheapest)
    /// Avoidance while a neighbour is on a collision course (closer than 1.5 x both radii within
    /// 2 s at current velocities); low quality for one or two such neighbours.
    WhenCrowded,
    Always,       ///< avoidance every update at the agent's quality
};

/// Per-agent crowd settings. Units: metres, metres per second, metres per second squared.
struct NavAgentParams {
    float radius = 0.5f;        ///< > 0; clamped to NavMeshBuildSettings::maxAgentRadius
    float height = 2.0f;        ///< > 0
    float speed = 3.5f;         ///< >= 0
    float acceleration = 8.0f;  ///< >= 0
    NavAvoidance avoidance = NavAvoidance::WhenCrowded;
    int avoidanceQuality = 2;   ///< 0 (low) to 3 (high)
    friend bool operator==(const NavAgentParams&, const NavAgentParams&) = default;
};

enum class NavPathStatus {
    Complete,  ///< reaches the end point (snapped to the mesh)
    Partial,   ///< the end cannot be reached; the path ends as close to it as the mesh allows
    Invalid,   ///< no mesh, or a point with no mesh anywhere near it
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;  ///< start first, end last; empty when Invalid
};

class NavigationWorld : public EngineService {
public:
    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // --- Geometry (takes effect at the next Bake) ---
    /// Walkable triangles (world space; three indices each). Either winding counts as facing up.
    /// Returns an id for RemoveShape, or 0 (logged) when an index is out of range, the index count
    /// is not a multiple of three, or a vertex is not finite.
    std::uint32_t AddWalkableTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
    /// A flat walkable rectangle on the x/z plane at height `y`, between two corners (any order).
    std::uint32_t AddGroundRectangle(glm::vec2 cornerA, glm::vec2 cornerB, float y = 0.0f);
    /// A box footprint cut out of the walkable area: centre, half sizes (> 0), turn about +Y in
    /// degrees. Cuts the ground whose height lies within the box (padded by two cell heights below).
    std::uint32_t AddBoxObstacle(glm::vec3 center, glm::vec3 halfExtents, float yawDegrees = 0.0f);
    /// An upright cylinder footprint standing on `baseCenter`, radius and height > 0.
    std::uint32_t AddCylinderObstacle(glm::vec3 baseCenter, float radius, float height);
    /// False when there is no shape with the id.
    bool RemoveShape(std::uint32_t id);
    void ClearShapes();
    std::size_t ShapeCount() const;

    /// Bakes the mesh from the shapes and (re)starts the crowd on it; agents keep their places and
    /// destinations and plan anew. On failure (bad settings, no walkable geometry, nothing walkable
    /// left) the reason is logged, false is returned and the previous mesh stays.
    bool Bake(const NavMeshBuildSettings& settings = {});
    /// Bake, with the shapes as they are then, when the mesh is first needed: an agent is created,
    /// a position, path or the polygon count is asked for, or the crowd updates with agents in it.
    /// A scene sets out its ground this way without paying for the bake while nothing walks (the
    /// game's home screen). Bake, or another call of this, replaces a pending one; a failure is
    /// logged as Bake's is.
    void BakeWhenNeeded(const NavMeshBuildSettings& settings = {});
    bool BakePending() const { return m_pendingBake.has_value(); }
    bool HasNavMesh() const { return m_navMesh != nullptr; }
    /// The settings of the last successful Bake (defaults before).
    const NavMeshBuildSettings& Settings() const { return m_settings; }
    /// Polygons of the baked mesh (0 without one).
    int PolygonCount() const;

    // --- Queries ---
    /// The point of the mesh nearest to `point`, when one lies within `maxDistance` (metres).
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
    /// Corners of the shortest path. Both ends are snapped to the nearest mesh point first, however
    /// far; an unreachable end gives a Partial path to the reachable point nearest to it.
    NavPath FindPath(const glm::vec3& from, const glm::vec3& to) const;

    // --- Agents by handle (NavMeshAgent wraps these; use the component in game code) ---
    // A handle is (slot, generation): it stays the same while the crowd is rebuilt and reads as
    // invalid once the agent is destroyed, however its slot is reused.
    /// A new agent at the mesh point nearest to `position`. Without a mesh, or far from it, the
    /// agent waits where it is (logged once) and joins at the next Bake. Never fails.
    Handle CreateAgent(const glm::vec3& position, const NavAgentParams& params = {}, NavMeshAgent* owner = nullptr);
    /// Removes the agent from the crowd; the handle turns invalid. Invalid handles are ignored.
    void DestroyAgent(Handle agent);
    bool IsAgentValid(Handle agent) const;
    /// In the crowd, on the mesh (false while waiting for a mesh).
    bool IsAgentOnNavMesh(Handle agent) const;
    void SetAgentParams(Handle agent, const NavAgentParams& params);
    /// Snaps the destination to the mesh and asks for a path; for a walker on its way, at the next
    /// crowd step (the reads below answer as if at once). False when the agent is not on a mesh
    /// (the destination is kept and used once it is) or the point is not finite.
    bool SetAgentDestination(Handle agent, const glm::vec3& destination);
    /// The snapped destination, or the requested one before it could be snapped.
    glm::vec3 AgentDestination(Handle agent) const;
    /// Drops the destination; the agent slows to a stand.
    void ResetAgentPath(Handle agent);
    /// A stopped agent keeps its destination but stands (slowing down with its acceleration) and
    /// costs no steering; un-stopping plans the way on from where it stands.
    void SetAgentStopped(Handle agent, bool stopped);
    bool IsAgentStopped(Handle agent) const;
    /// Moves the agent to the mesh point nearest to `position` at once (velocity zero) and plans
    /// anew to its destination. False when no mesh point is near.
    bool WarpAgent(Handle agent, const glm::vec3& position);
    /// Position on the mesh (no base offset), as shown: between crowd steps, run on since the last.
    glm::vec3 AgentPosition(Handle agent) const;
    glm::vec3 AgentVelocity(Handle agent) const;
    /// The next corner of the path; the destination while a path is pending; else the position.
    glm::vec3 AgentSteeringTarget(Handle agent) const;
    /// Distance along the path to the destination from AgentPosition (0 without one). While the
    /// path is pending or the agent is stopped, the straight-line distance.
    float AgentRemainingDistance(Handle agent) const;
    /// Has a destination and a planned way to it (also while stopped).
    bool AgentHasPath(Handle agent) const;
    /// A destination whose path is not planned yet.
    bool AgentPathPending(Handle agent) const;
    /// Crowd agents near this one in the last update (0 to 6).
    int AgentNeighbourCount(Handle agent) const;
    /// Obstacle avoidance is on for this agent in the next update.
    bool AgentAvoids(Handle agent) const;

    std::size_t AgentCount() const { return m_liveAgents; }
    /// Agents in the crowd (on the mesh).
    std::size_t CrowdAgentCount() const { return m_crowdCount; }
    int CrowdCapacity() const { return m_crowdCapacity; }
    /// Path requests waiting for a later update.
    std::size_t PendingPathCount() const;
    /// Stopped agents standing at rest, which the crowd update skips (see "Cost levers" above).
    std::size_t RestingAgentCount() const;

    /// The crowd steps at most once per this many game seconds (see OnUpdate).
    static constexpr float kCrowdStepInterval = 1.0f / 30.0f;
    /// Crowd steps run so far.
    unsigned CrowdStepCount() const { return m_crowdSteps; }

    // --- Engine hooks ---
    /// A frame of `deltaTime` game seconds (the engine passes scaled time; 0 moves nothing): the
    /// crowd steps when kCrowdStepInterval has gathered, and in between every agent's pose runs on
    /// along the line its last step moved it.
    void OnUpdate(float deltaTime) override;

private:
    struct Shape;
    struct AgentSlot;
    struct Deleters {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };
    static constexpr std::uint32_t kNoSlotIndex = UINT32_MAX;

    AgentSlot* Find(Handle agent);
    const AgentSlot* Find(Handle agent) const;
    std::uint32_t AddShape(Shape shape);
    /// Runs a pending BakeWhenNeeded. Queries are const for their callers; the mesh they need is
    /// still the one they would have had with an immediate bake.
    void BakeIfPending() const;
    bool BuildCrowd(int capacity);
    bool Join(std::uint32_t slotIndex);
    void Leave(AgentSlot& slot);
    void Queue(std::uint32_t slotIndex);
    void PlanPath(std::uint32_t slotIndex);
    /// The slot's destination snapped to the mesh and taken up by its path: its end slid there, or
    /// a path asked for. False when the point does not snap.
    bool MoveTarget(std::uint32_t slotIndex);
    /// Destinations of walkers that moved since the last crowd step are taken up before the next
    /// (or before anything reads or changes what they lead to), in the order they were asked for.
    void TakeUpDestinations();
    void TakeUpDestination(const AgentSlot& slot) const;
    /// A path that ends short of the destination is planned on from where the agent stands.
    void ContinuePath(std::uint32_t slotIndex);
    void WalkStraight(AgentSlot& slot);
    void ApplyParams(AgentSlot& slot);
    /// `afterStep`: right after StepCrowd, when its compact copy of the agents is current.
    void UpdateAvoidance(AgentSlot& slot, bool afterStep = false);
    float QueryRange(const dtCrowdAgent& agent) const;
    void ReorderCrowd();
    /// One crowd step of `dt` game seconds: the paths planned, the records re-sorted when due,
    /// StepCrowd.
    void AdvanceCrowd(float dt);
    /// Where the game sees the agent: where the last crowd step left it, run on since as that step
    /// moved it.
    glm::vec3 Pose(const AgentSlot& slot) const;
    // The crowd's update (CrowdStep.cpp).
    void StepCrowd(float deltaTime);
    void BuildNeighbourGrid();
    /// The nearest six within range; `likely` is where they probably lie (range when unknown).
    int FindNeighbours(int self, const float* pos, float halfHeight, float range, float likely,
                       dtCrowdNeighbour* result) const;
    int ScanNeighbours(int self, const float* pos, float halfHeight, float range, dtCrowdNeighbour* result) const;
    /// The agent's compact body (m_bodies) from its record, after a change outside the crowd's step.
    void NoteBody(int crowdIndex);
    /// After the step found the agent's corners: the slot keeps the next one for the game's reads.
    /// Whatever changes the record's target or corners outside the step forgets it.
    void NoteCorner(int crowdIndex);
    bool CanRest(const AgentSlot& slot) const;
    void Rest(AgentSlot& slot);
    void Wake(AgentSlot& slot);
    bool Snap(const glm::vec3& point, glm::vec3& out, std::uint32_t& ref) const;
    void LogNoMeshOnce();

    NavMeshBuildSettings m_settings;
    std::vector<Shape> m_shapes;
    std::uint32_t m_nextShapeId = 1;

    std::optional<NavMeshBuildSettings> m_pendingBake;
    std::unique_ptr<dtNavMesh, Deleters> m_navMesh;
    std::unique_ptr<dtNavMeshQuery, Deleters> m_query;
    std::unique_ptr<dtCrowd, Deleters> m_crowd;
    std::unique_ptr<dtQueryFilter> m_filter;
    glm::vec3 m_meshMin{0.0f};
    glm::vec3 m_meshMax{0.0f};
    int m_crowdCapacity = 0;
    float m_widestRadius = 0.0f;  // of every agent that joined so far
    std::size_t m_crowdCount = 0;

    // Spatial order of the crowd's records (see ReorderCrowd); kept between rounds so a round
    // allocates nothing once the crowd has settled.
    struct Placement {
        std::uint32_t key;
        int index;
    };
    float m_sinceReorder = 0.0f;
    float m_sinceStep = 0.0f;  // game time gathered toward the next crowd step
    std::vector<Placement> m_order;
    std::vector<int> m_places;
    std::vector<int> m_sourceOf;
    std::vector<int> m_newIndexOf;
    std::unique_ptr<dtCrowdAgent> m_spare;
    std::vector<Handle> m_movedDestinations;  // in the order they first moved (see TakeUpDestinations)

    // The neighbour grid of StepCrowd: entries sorted by cell, m_gridStart[c] the first of cell c;
    // and the bodies by crowd index, which the steering, avoidance and collision passes read of
    // the neighbours (after the update: where each stands and how fast it goes, which the threat
    // count reads). Kept between updates.
    struct GridEntry {
        float x, y, z, halfHeight;
        int index;
    };
    struct Body {  // what neighbours read of an agent, away from its large record
        float x, y, z, radius;
        float vx, vz, dvx, dvz;  // velocity, desired velocity
    };
    std::unique_ptr<VelocitySampler> m_sampler;
    float m_gridCell = 1.0f;
    int m_gridWidth = 0;
    int m_gridDepth = 0;
    std::vector<int> m_gridStart;
    std::vector<int> m_gridFill;
    std::vector<GridEntry> m_gridEntries;
    std::vector<int> m_cellOf;
    std::vector<int> m_walkers;  // crowd indices of the agents walking in this update
    // By crowd index, for every agent in the crowd: StepCrowd keeps them for the walkers, and
    // whatever changes a record's place, velocities or body outside it calls NoteBody.
    std::vector<Body> m_bodies;
    std::vector<float> m_halfHeights;
    struct Near {  // a walker's neighbours for the collision passes, and their push on it
        int count;
        int index[6];  // the crowd's neighbour count (checked in CrowdStep.cpp)
        float dx, dz;
    };
    std::vector<Near> m_near;
    unsigned m_crowdSteps = 0;

    std::vector<AgentSlot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<std::uint32_t> m_slotOfCrowdIndex;  // crowd index -> slot
    std::vector<Handle> m_pathQueue;                // FIFO of slots waiting for a path
    std::size_t m_pathQueueHead = 0;
    std::size_t m_liveAgents = 0;
    bool m_loggedNoMesh = false;
};

}  // namespace platform
