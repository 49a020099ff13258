#include "platform/navigation/NavigationWorld.h"

#include "platform/core/Prefetch.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/navigation/VelocitySampler.h"

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace platform {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "navigation assumes 32-bit polygon references");

namespace {

constexpr int kMaxPathPolys = 256;  // the crowd's corridors hold this many polygons
constexpr int kMaxCorners = 64;
constexpr unsigned char kSteeringFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// An agent joins at the mesh point nearest to where it stands, within this many metres around.
constexpr float kPlacementReach = 5.0f;

// How far an agent looks for neighbours (the nearest six within it, CrowdStep.cpp); a wider search
// reads more cells of a dense melee for nothing, and the range also sizes the local walls and the
// spread between neighbours. A stopped agent looks only as far as a body that could touch it, a
// walker as far beyond that as it walks in kLookAhead seconds at its top speed, and one whose
// neighbour list is full no farther than its farthest neighbour plus kQueryMargin, since nobody
// beyond that can come nearer than it by the next update.
constexpr float kLookAhead = 0.7f;
constexpr float kQueryMargin = 0.5f;

// The crowd's own passes read each agent's neighbours' records, which lie wherever the agents
// happened to join. Every kReorderInterval seconds of game time the records are put in the order
// of where the agents stand (cells of kReorderCell metres along a Z curve), so neighbours sit
// near each other in memory; armies move slowly enough that the order holds for seconds.
constexpr float kReorderInterval = 3.0f;
constexpr float kReorderCell = 2.0f;

std::uint32_t SpreadBits(std::uint32_t v) {  // the low 16 bits of v to the even bits
    v &= 0xFFFFu;
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

// Everything of a crowd record but its slot flag, corridor and local boundary (which cannot be
// copied; it is rebuilt at the agent's next update).
void CopyMotion(dtCrowdAgent& to, const dtCrowdAgent& from) {
    to.state = from.state;
    to.partial = from.partial;
    to.topologyOptTime = from.topologyOptTime;
    std::copy(std::begin(from.neis), std::end(from.neis), std::begin(to.neis));
    to.nneis = from.nneis;
    to.desiredSpeed = from.desiredSpeed;
    dtVcopy(to.npos, from.npos);
    dtVcopy(to.disp, from.disp);
    dtVcopy(to.dvel, from.dvel);
    dtVcopy(to.nvel, from.nvel);
    dtVcopy(to.vel, from.vel);
    to.params = from.params;
    std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
    std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
    std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
    to.ncorners = from.ncorners;
    to.targetState = from.targetState;
    to.targetRef = from.targetRef;
    dtVcopy(to.targetPos, from.targetPos);
    to.targetPathqRef = from.targetPathqRef;
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
}

void CopyRecord(dtCrowdAgent& to, const dtCrowdAgent& from) {
    CopyMotion(to, from);
    to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
    if (from.corridor.getPathCount() > 0)
        to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
    to.boundary.reset();
}

// A stopped agent rests once it stands (no velocity, not pushed) and no neighbour overlaps it by
// more than this many metres; collision resolution leaves a sliver of overlap between neighbours
// that never quite closes, which must not keep them awake.
constexpr float kRestOverlap = 0.01f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }
bool Waiting(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Neighbours on a collision course: they come closer than one and a half times the two radii
// within the next two seconds at the current velocities (or already are that close). Formations
// marching side by side, or units passing a row over, need no avoidance and skip its cost. The
// neighbours come from the last update, so avoidance starts one update late: a few centimetres.
// `neighbour(index, pos, vel)` gives a neighbour's position and velocity (x and z).
template <class Neighbour>
int CountThreats(const dtCrowdAgent& agent, Neighbour&& neighbour) {
    constexpr float kHorizon = 2.0f;
    int threats = 0;
    for (int i = 0; i < agent.nneis; ++i) {
        float p[2], v[2], radius;
        neighbour(agent.neis[i].idx, p, v, radius);
        float reach = (agent.params.radius + radius) * 1.5f;
        float px = p[0] - agent.npos[0], pz = p[1] - agent.npos[2];
        float vx = v[0] - agent.vel[0], vz = v[1] - agent.vel[2];
        float speed2 = vx * vx + vz * vz;
        float t = speed2 > 1e-6f ? std::clamp(-(px * vx + pz * vz) / speed2, 0.0f, kHorizon) : 0.0f;
        float cx = px + vx * t, cz = pz + vz * t;
        if (cx * cx + cz * cz < reach * reach) ++threats;
    }
    return threats;
}

bool Overlapping(const dtCrowdAgent& a, const dtCrowdAgent& b) {
    float dx = b.npos[0] - a.npos[0], dz = b.npos[2] - a.npos[2];
    float reach = a.params.radius + b.params.radius - kRestOverlap;
    return reach > 0.0f && dx * dx + dz * dz < reach * reach;
}

NavAgentParams Sanitized(NavAgentParams p, float maxRadius) {
    auto fix = [](float& value, float low, float high, float fallback, const char* name) {
        if (!std::isfinite(value)) {
            Log::Warning("Navigation: agent {} is not a number; using {}", name, fallback);
            value = fallback;
        } else if (value < low || value > high) {
            float clamped = std::clamp(value, low, high);
            Log::Warning("Navigation: agent {} {} is out of range; using {}", name, value, clamped);
            value = clamped;
        }
    };
    fix(p.radius, 0.01f, maxRadius, std::min(0.5f, maxRadius), "radius");
    fix(p.height, 0.01f, 1000.0f, 2.0f, "height");
    fix(p.speed, 0.0f, 1000.0f, 3.5f, "speed");
    fix(p.acceleration, 0.0f, 100000.0f, 8.0f, "acceleration");
    if (p.avoidanceQuality < 0 || p.avoidanceQuality > 3) {
        Log::Warning("Navigation: agent avoidance quality {} is out of range 0..3", p.avoidanceQuality);
        p.avoidanceQuality = std::clamp(p.avoidanceQuality, 0, 3);
    }
    return p;
}

}  // namespace

struct NavigationWorld::Shape {
    std::uint32_t id = 0;
    BakeShape shape;
};

struct NavigationWorld::AgentSlot {
    std::uint32_t generation = 1;
    bool used = false;
    int crowdIndex = -1;
    // The crowd's next corner for the agent as its last step found it, while the record still
    // steers by it (a valid path with corners): units read their steering target every frame.
    bool cornerNoted = false;
    glm::vec3 corner{0.0f};
    NavMeshAgent* owner = nullptr;
    const Transform* transform = nullptr;  // the owner's, only to ask for its memory ahead of use
    NavAgentParams params;
    glm::vec3 position{0.0f};     // where the agent waits while it is not in the crowd
    glm::vec3 destination{0.0f};  // as asked for
    glm::vec3 target{0.0f};       // snapped to the mesh
    dtPolyRef targetRef = 0;
    bool hasDestination = false;
    bool snapped = false;   // target/targetRef belong to the current mesh
    bool pending = false;   // waiting in the path queue
    bool deferred = false;  // destination changed while stopped; asked for on resuming
    bool stopped = false;
    bool failed = false;    // no way at all from where the agent stands
    bool resting = false;   // stopped and standing still: left out of the crowd's own update
    bool wake = false;      // resting, but a walking neighbour has run into it
    bool loggedOffMesh = false;
    // A walker's destination moved since the crowd last stepped: `destination` is the latest point
    // asked for, `earlier` the ones asked for before it since, and target, targetRef and the path's
    // end are still those of the point before them.
    bool moved = false;
    std::uint8_t earlierCount = 0;
    glm::vec3 earlier[2];
    // The pose between crowd steps, kept here so that a frame without a step reads no crowd record:
    // where the last step left the agent (its record's position until the next step moves, warps
    // or rejoins it), how fast that step moved it (metres per second, x and z), and the crowd's
    // velocity it left.
    glm::vec3 stepped{0.0f};
    glm::vec2 drift{0.0f};
    glm::vec3 velocity{0.0f};
};

void NavigationWorld::Deleters::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void NavigationWorld::Deleters::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void NavigationWorld::Deleters::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

NavigationWorld::NavigationWorld() : m_filter(std::make_unique<dtQueryFilter>()) { UseObjectHeapForNavigation(); }

NavigationWorld::~NavigationWorld() {
    // Components may outlive the service during engine shutdown; they must not call back.
    for (AgentSlot& slot : m_slots)
        if (slot.used && slot.owner) slot.owner->Detach();
}

std::size_t NavigationWorld::ShapeCount() const { return m_shapes.size(); }

// --- Geometry -----------------------------------------------------------------------------------

std::uint32_t NavigationWorld::AddShape(Shape shape) {
    shape.id = m_nextShapeId++;
    m_shapes.push_back(std::move(shape));
    return m_shapes.back().id;
}

std::uint32_t NavigationWorld::AddWalkableTriangles(std::span<const glm::vec3> vertices,
                                                    std::span<const std::uint32_t> indices) {
    if (indices.empty() || indices.size() % 3 != 0) {
        Log::Error("Navigation: walkable triangles need a non-zero multiple of three indices (got {})", indices.size());
        return 0;
    }
    for (const glm::vec3& v : vertices) {
        if (!Finite(v)) {
            Log::Error("Navigation: walkable triangles have a vertex that is not finite");
            return 0;
        }
    }
    Shape shape;
    shape.shape.kind = BakeShape::Kind::Walkable;
    shape.shape.vertices.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) shape.shape.vertices.insert(shape.shape.vertices.end(), {v.x, v.y, v.z});
    shape.shape.triangles.reserve(indices.size());
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            Log::Error("Navigation: walkable triangle {} uses a vertex index beyond the {} vertices given", i / 3,
                       vertices.size());
            return 0;
        }
        // The ground counts as walkable whichever way the scene wound it: the bake wants up-facing
        // triangles, so the down-facing ones are turned over.
        glm::vec3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (normal.y < 0.0f) std::swap(b, c);
        shape.shape.triangles.insert(shape.shape.triangles.end(), {int(a), int(b), int(c)});
    }
    return AddShape(std::move(shape));
}

std::uint32_t NavigationWorld::AddGroundRectangle(glm::vec2 cornerA, glm::vec2 cornerB, float y) {
    glm::vec2 lo = glm::min(cornerA, cornerB), hi = glm::max(cornerA, cornerB);
    if (!(hi.x > lo.x && hi.y > lo.y) || !std::isfinite(y) || !std::isfinite(lo.x) || !std::isfinite(lo.y) ||
        !std::isfinite(hi.x) || !std::isfinite(hi.y)) {
        Log::Error("Navigation: ground rectangle ({}, {})-({}, {}) has no area", cornerA.x, cornerA.y, cornerB.x,
                   cornerB.y);
        return 0;
    }
    const glm::vec3 corners[] = {{lo.x, y, lo.y}, {lo.x, y, hi.y}, {hi.x, y, hi.y}, {hi.x, y, lo.y}};
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    return AddWalkableTriangles(corners, indices);
}

std::uint32_t NavigationWorld::AddBoxObstacle(glm::vec3 center, glm::vec3 halfExtents, float yawDegrees) {
    if (!Finite(center) || !Finite(halfExtents) || !std::isfinite(yawDegrees) || halfExtents.x <= 0.0f ||
        halfExtents.y <= 0.0f || halfExtents.z <= 0.0f) {
        Log::Error("Navigation: box obstacle needs a finite centre and half sizes above 0");
        return 0;
    }
    Shape shape;
    shape.shape.kind = BakeShape::Kind::Box;
    float yaw = glm::radians(yawDegrees);
    glm::vec2 right{std::cos(yaw), -std::sin(yaw)};  // local +X on the x/z plane, turned about +Y
    glm::vec2 forward{std::sin(yaw), std::cos(yaw)};  // local +Z
    const glm::vec2 signs[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (glm::vec2 s : signs) {
        glm::vec2 p = glm::vec2(center.x, center.z) + right * (s.x * halfExtents.x) + forward * (s.y * halfExtents.z);
        shape.shape.vertices.insert(shape.shape.vertices.end(), {p.x, center.y, p.y});
    }
    shape.shape.bottom = center.y - halfExtents.y;
    shape.shape.top = center.y + halfExtents.y;
    return AddShape(std::move(shape));
}

std::uint32_t NavigationWorld::AddCylinderObstacle(glm::vec3 baseCenter, float radius, float height) {
    if (!Finite(baseCenter) || !std::isfinite(radius) || !std::isfinite(height) || radius <= 0.0f || height <= 0.0f) {
        Log::Error("Navigation: cylinder obstacle needs a finite base and a radius and height above 0");
        return 0;
    }
    Shape shape;
    shape.shape.kind = BakeShape::Kind::Cylinder;
    shape.shape.vertices = {baseCenter.x, baseCenter.y, baseCenter.z};
    shape.shape.radius = radius;
    shape.shape.bottom = baseCenter.y;
    shape.shape.top = baseCenter.y + height;
    return AddShape(std::move(shape));
}

bool NavigationWorld::RemoveShape(std::uint32_t id) {
    auto it = std::find_if(m_shapes.begin(), m_shapes.end(), [id](const Shape& s) { return s.id == id; });
    if (it == m_shapes.end()) return false;
    m_shapes.erase(it);
    return true;
}

void NavigationWorld::ClearShapes() { m_shapes.clear(); }

int NavigationWorld::PolygonCount() const {
    BakeIfPending();
    if (!m_navMesh) return 0;
    const dtNavMesh& mesh = *m_navMesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// --- Bake ---------------------------------------------------------------------------------------

void NavigationWorld::BakeWhenNeeded(const NavMeshBuildSettings& settings) { m_pendingBake = settings; }

void NavigationWorld::BakeIfPending() const {
    if (!m_pendingBake) return;
    auto& self = const_cast<NavigationWorld&>(*this);  // services are never const objects
    const NavMeshBuildSettings settings = *self.m_pendingBake;
    self.Bake(settings);
}

bool NavigationWorld::Bake(const NavMeshBuildSettings& settings) {
    m_pendingBake.reset();
    std::vector<const BakeShape*> shapes;
    shapes.reserve(m_shapes.size());
    for (const Shape& s : m_shapes) shapes.push_back(&s.shape);
    BakeResult baked = BakeNavMesh(settings, shapes);
    if (!baked.mesh) return false;  // the bake logged why

    auto query = std::unique_ptr<dtNavMeshQuery, Deleters>(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(baked.mesh, settings.maxSearchNodes))) {
        dtFreeNavMesh(baked.mesh);
        Log::Error("Navigation: could not set up path queries on the baked mesh");
        return false;
    }

    // Agents keep their places across the new mesh: note them while the old crowd still stands.
    for (AgentSlot& slot : m_slots) {
        if (!slot.used) continue;
        if (slot.crowdIndex >= 0) slot.position = ToVec(m_crowd->getAgent(slot.crowdIndex)->npos);
        slot.crowdIndex = -1;
        slot.snapped = false;
        slot.pending = false;
        slot.failed = false;
    }
    m_pathQueue.clear();
    m_pathQueueHead = 0;
    m_crowd.reset();
    m_crowdCount = 0;
    m_query = std::move(query);
    m_navMesh.reset(baked.mesh);
    m_meshMin = baked.boundsMin;
    m_meshMax = baked.boundsMax;
    m_settings = settings;
    Log::Info("Navigation: baked {} polygons in {} tiles", PolygonCount(), baked.tileCount);

    int capacity = std::max<int>(settings.maxAgents, int(m_liveAgents));
    // Room for as many agents as the crowd takes, so that units spawned in a battle allocate no
    // slots. Here and not in BuildCrowd: that also runs from Join, under a reference to a slot.
    m_slots.reserve(std::size_t(capacity));
    m_freeSlots.reserve(std::size_t(capacity));
    if (!BuildCrowd(capacity)) return false;
    return true;
}

bool NavigationWorld::BuildCrowd(int capacity) {
    for (AgentSlot& slot : m_slots) {
        if (!slot.used || slot.crowdIndex < 0) continue;
        slot.position = ToVec(m_crowd->getAgent(slot.crowdIndex)->npos);
        slot.crowdIndex = -1;
    }
    m_crowd.reset();
    m_crowdCapacity = 0;
    m_crowdCount = 0;
    m_slotOfCrowdIndex.clear();
    m_pathQueue.clear();
    m_pathQueueHead = 0;
    for (AgentSlot& slot : m_slots) slot.pending = false;

    // The library sizes its own neighbour grid by this radius; StepCrowd searches a grid of its
    // own, so it only has to be a valid size.
    const float gridRadius = std::min(m_settings.maxAgentRadius, std::max(2.0f * m_settings.agentRadius, 0.25f));
    auto crowd = std::unique_ptr<dtCrowd, Deleters>(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, gridRadius, m_navMesh.get())) {
        Log::Error("Navigation: could not set up a crowd of {} agents", capacity);
        return false;
    }
    if (!m_sampler) m_sampler = std::make_unique<VelocitySampler>();  // its qualities: DefaultQuality
    m_crowd = std::move(crowd);
    m_crowdCapacity = capacity;
    m_slotOfCrowdIndex.assign(std::size_t(capacity), kNoSlotIndex);
    m_bodies.assign(std::size_t(capacity), Body{});
    m_halfHeights.assign(std::size_t(capacity), 0.0f);
    // The re-sort's working lists and its spare record, at the crowd's size now, so that a re-sort
    // in the middle of a battle allocates nothing.
    m_order.reserve(std::size_t(capacity));
    m_places.reserve(std::size_t(capacity));
    m_sourceOf.resize(std::size_t(capacity));
    m_newIndexOf.resize(std::size_t(capacity));
    m_movedDestinations.reserve(std::size_t(capacity));
    if (!m_spare) {
        m_spare = std::make_unique<dtCrowdAgent>();
        m_spare->corridor.init(kMaxPathPolys);
    }
    for (std::uint32_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].used) Join(i);
    return true;
}

// --- Agents -------------------------------------------------------------------------------------

NavigationWorld::AgentSlot* NavigationWorld::Find(Handle agent) {
    if (agent.generation == 0 || agent.index >= m_slots.size()) return nullptr;
    AgentSlot& slot = m_slots[agent.index];
    return (slot.used && slot.generation == agent.generation) ? &slot : nullptr;
}

const NavigationWorld::AgentSlot* NavigationWorld::Find(Handle agent) const {
    return const_cast<NavigationWorld*>(this)->Find(agent);
}

void NavigationWorld::LogNoMeshOnce() {
    if (m_loggedNoMesh) return;
    m_loggedNoMesh = true;
    Log::Warning("Navigation: no navigation mesh is baked; agents stand still until Bake");
}

bool NavigationWorld::Snap(const glm::vec3& point, glm::vec3& out, std::uint32_t& ref) const {
    if (!m_query || !Finite(point)) return false;
    // Widen the search until it covers the whole mesh: a destination far off the battlefield still
    // snaps to the nearest edge of it.
    glm::vec3 outside = point - glm::clamp(point, m_meshMin, m_meshMax);
    float reach = glm::length(outside) + glm::length(m_meshMax - m_meshMin);
    glm::vec3 extents{std::max(m_settings.agentRadius * 2.0f, m_settings.cellSize * 4.0f),
                      std::max(m_settings.agentHeight, 2.0f),
                      std::max(m_settings.agentRadius * 2.0f, m_settings.cellSize * 4.0f)};
    for (;;) {
        dtPolyRef found = 0;
        float nearest[3];
        m_query->findNearestPoly(&point.x, &extents.x, m_filter.get(), &found, nearest);
        if (found) {
            ref = found;
            out = ToVec(nearest);
            return true;
        }
        if (extents.x > reach && extents.y > reach) return false;
        extents *= 4.0f;
    }
}

bool NavigationWorld::Join(std::uint32_t slotIndex) {
    AgentSlot& slot = m_slots[slotIndex];
    if (!m_crowd) {
        LogNoMeshOnce();
        return false;
    }
    const float reach[3] = {kPlacementReach, std::max(kPlacementReach, slot.params.height * 2.0f), kPlacementReach};
    dtPolyRef ref = 0;
    float placed[3];
    if (Finite(slot.position)) m_query->findNearestPoly(&slot.position.x, reach, m_filter.get(), &ref, placed);
    if (!ref) {
        if (!slot.loggedOffMesh) {
            slot.loggedOffMesh = true;
            Log::Warning("Navigation: {} at ({}, {}, {}) is not within {} m of the navigation mesh; it stands still "
                         "until warped onto it or the next Bake",
                         slot.owner ? slot.owner->Describe() : std::string("agent"), slot.position.x, slot.position.y,
                         slot.position.z, kPlacementReach);
        }
        return false;
    }
    if (m_crowdCount >= std::size_t(m_crowdCapacity)) {
        // Full: grow. The rebuilt crowd takes every agent back, this one included.
        if (m_crowdCapacity >= 65536) {
            Log::Error("Navigation: the crowd is full at {} agents", m_crowdCapacity);
            return false;
        }
        BuildCrowd(m_crowdCapacity * 2);
        return slot.crowdIndex >= 0;
    }
    slot.params = Sanitized(slot.params, m_settings.maxAgentRadius);
    m_widestRadius = std::max(m_widestRadius, slot.params.radius);
    dtCrowdAgentParams params{};
    params.radius = slot.params.radius;
    params.height = slot.params.height;
    params.maxAcceleration = slot.params.acceleration;
    params.maxSpeed = slot.stopped ? 0.0f : slot.params.speed;
    params.pathOptimizationRange = slot.params.radius * 30.0f;
    params.separationWeight = 2.0f;
    int index = m_crowd->addAgent(placed, &params);
    if (index < 0) {
        Log::Error("Navigation: the crowd refused an agent");
        return false;
    }
    slot.crowdIndex = index;
    slot.cornerNoted = false;
    slot.resting = false;
    slot.wake = false;
    slot.stepped = ToVec(placed);
    slot.drift = glm::vec2(0.0f);
    slot.velocity = glm::vec3(0.0f);
    ++m_crowdCount;
    slot.loggedOffMesh = false;
    m_slotOfCrowdIndex[std::size_t(index)] = slotIndex;
    UpdateAvoidance(slot);
    NoteBody(index);
    if (slot.hasDestination) SetAgentDestination(Handle{slotIndex, slot.generation}, slot.destination);
    return true;
}

void NavigationWorld::Leave(AgentSlot& slot) {
    if (slot.crowdIndex < 0) return;
    slot.position = ToVec(m_crowd->getAgent(slot.crowdIndex)->npos);
    m_crowd->removeAgent(slot.crowdIndex);
    m_slotOfCrowdIndex[std::size_t(slot.crowdIndex)] = kNoSlotIndex;
    slot.crowdIndex = -1;
    slot.resting = false;
    slot.wake = false;
    --m_crowdCount;
}

Handle NavigationWorld::CreateAgent(const glm::vec3& position, const NavAgentParams& params, NavMeshAgent* owner) {
    BakeIfPending();
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = std::uint32_t(m_slots.size());
        m_slots.emplace_back();
    }
    AgentSlot& slot = m_slots[index];
    std::uint32_t generation = slot.generation;
    slot = AgentSlot{};
    slot.generation = generation;
    slot.used = true;
    slot.owner = owner;
    if (owner) slot.transform = &owner->GetTransform();
    slot.params = Sanitized(params, m_settings.maxAgentRadius);
    slot.position = position;
    ++m_liveAgents;
    Join(index);
    return Handle{index, slot.generation};
}

void NavigationWorld::DestroyAgent(Handle agent) {
    AgentSlot* slot = Find(agent);
    if (!slot) return;
    Leave(*slot);
    std::uint32_t generation = slot->generation + 1;
    *slot = AgentSlot{};
    slot->generation = generation == 0 ? 1 : generation;  // an old handle never matches again
    m_freeSlots.push_back(agent.index);
    --m_liveAgents;
}

bool NavigationWorld::IsAgentValid(Handle agent) const { return Find(agent) != nullptr; }

bool NavigationWorld::IsAgentOnNavMesh(Handle agent) const {
    const AgentSlot* slot = Find(agent);
    return slot && slot->crowdIndex >= 0;
}


std::size_t NavigationWorld::PendingPathCount() const {
    const_cast<NavigationWorld&>(*this).TakeUpDestinations();  // as BakeIfPending
    std::size_t count = 0;
    for (const AgentSlot& slot : m_slots)
        if (slot.used && slot.pending) ++count;
    return count;
}

void NavigationWorld::SetAgentParams(Handle agent, const NavAgentParams& params) {
    AgentSlot* slot = Find(agent);
    if (!slot) return;
    slot->params = Sanitized(params, m_settings.maxAgentRadius);
    m_widestRadius = std::max(m_widestRadius, slot->params.radius);
    ApplyParams(*slot);
}

void NavigationWorld::ApplyParams(AgentSlot& slot) {
    if (slot.crowdIndex < 0) return;
    Wake(slot);  // a wider body may overlap a neighbour now; the crowd sorts that out
    dtCrowdAgentParams params = m_crowd->getAgent(slot.crowdIndex)->params;
    params.radius = slot.params.radius;
    params.height = slot.params.height;
    params.maxAcceleration = slot.params.acceleration;
    params.maxSpeed = slot.stopped ? 0.0f : slot.params.speed;
    params.pathOptimizationRange = slot.params.radius * 30.0f;
    m_crowd->updateAgentParameters(slot.crowdIndex, &params);
    NoteBody(slot.crowdIndex);
    UpdateAvoidance(slot);
}

void NavigationWorld::UpdateAvoidance(AgentSlot& slot, bool afterStep) {
    dtCrowdAgent* agent = m_crowd->getEditableAgent(slot.crowdIndex);
    unsigned char flags = kSteeringFlags;
    unsigned char quality = static_cast<unsigned char>(slot.params.avoidanceQuality);
    switch (slot.params.avoidance) {
    case NavAvoidance::None:
        break;
    case NavAvoidance::Always:
        flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        break;
    case NavAvoidance::WhenCrowded: {
        int threats = 0;
        if (afterStep) {
            // Read from the compact copy the crowd's update left, not the neighbours' records.
            threats = CountThreats(*agent, [this](int index, float* p, float* v, float& radius) {
                const Body& b = m_bodies[std::size_t(index)];
                p[0] = b.x;
                p[1] = b.z;
                v[0] = b.vx;
                v[1] = b.vz;
                radius = b.radius;
            });
        } else {
            threats = CountThreats(*agent, [this](int index, float* p, float* v, float& radius) {
                const dtCrowdAgent& other = *m_crowd->getAgent(index);
                p[0] = other.npos[0];
                p[1] = other.npos[2];
                v[0] = other.vel[0];
                v[1] = other.vel[2];
                radius = other.params.radius;
            });
        }
        if (threats > 0) {
            flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            if (threats <= 2) quality = 0;
        }
        break;
    }
    }
    if (slot.stopped) flags = 0;  // a standing unit steers nothing
    agent->params.updateFlags = flags;
    agent->params.obstacleAvoidanceType = quality;
    agent->params.collisionQueryRange = QueryRange(*agent);
}

float NavigationWorld::QueryRange(const dtCrowdAgent& agent) const {
    const float touching = agent.params.radius + m_widestRadius + kQueryMargin;
    const float walking = touching + agent.params.maxSpeed * kLookAhead;
    if (agent.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS) return walking;
    const float farthest = std::sqrt(agent.neis[agent.nneis - 1].dist);
    return std::clamp(farthest + kQueryMargin, touching, std::max(touching, walking));
}

// --- Destinations and paths ----------------------------------------------------------------------

bool NavigationWorld::SetAgentDestination(Handle handle, const glm::vec3& destination) {
    AgentSlot* slot = Find(handle);
    if (!slot) return false;
    if (!Finite(destination)) {
        Log::Warning("Navigation: {} was given a destination that is not finite",
                     slot->owner ? slot->owner->Describe() : std::string("agent"));
        return false;
    }
    // Units chasing a target ask for their destination every physics step, but the crowd reads it
    // only when it steps. A walker on its planned way (a noted corner means a valid path) keeps the
    // points asked for, and their snaps to the mesh and the slides of its path's end wait for the
    // next step (TakeUpDestinations), where they run one after the other while the agent's record
    // is at hand, as they would have run here. The answer needs no snap: on a mesh where it has
    // snapped before, every point snaps, since the search widens until it covers the whole mesh.
    // The destination it has is snapped and the crowd's to follow.
    const bool following = slot->hasDestination && slot->snapped && !slot->failed && !slot->deferred &&
                           !slot->stopped && slot->crowdIndex >= 0;
    if (following && slot->cornerNoted) {
        if (destination == slot->destination) return true;
        if (slot->moved && slot->earlierCount == std::size(slot->earlier)) TakeUpDestination(*slot);
        if (slot->moved) {
            slot->earlier[slot->earlierCount++] = slot->destination;
        } else {
            slot->moved = true;
            m_movedDestinations.push_back(handle);
        }
        slot->destination = destination;
        return true;
    }
    // Only a rebuilt crowd asks so with points waiting: its records start anew from the latest.
    slot->moved = false;
    slot->earlierCount = 0;
    // Mostly the same point (a tower, a unit standing to fight): that needs no new snap to the mesh.
    if (following && destination == slot->destination) {
        const dtCrowdAgent* agent = m_crowd->getAgent(slot->crowdIndex);
        if (slot->pending || agent->targetState == DT_CROWDAGENT_TARGET_VALID || Waiting(agent->targetState)) return true;
    }
    slot->destination = destination;
    slot->hasDestination = true;
    if (slot->crowdIndex < 0) {
        slot->snapped = false;
        return false;
    }
    if (slot->stopped) {
        slot->deferred = true;
        return true;
    }
    return MoveTarget(handle.index);
}

bool NavigationWorld::MoveTarget(std::uint32_t slotIndex) {
    AgentSlot* slot = &m_slots[slotIndex];
    glm::vec3 target;
    dtPolyRef ref = 0;
    if (!Snap(slot->destination, target, ref)) return false;
    dtCrowdAgent* agent = m_crowd->getEditableAgent(slot->crowdIndex);
    bool same = slot->snapped && ref == slot->targetRef && glm::distance(target, slot->target) < 1e-3f;
    slot->target = target;
    slot->targetRef = ref;
    slot->snapped = true;
    if (same && !slot->failed && (slot->pending || agent->targetState == DT_CROWDAGENT_TARGET_VALID ||
                                  Waiting(agent->targetState)))
        return true;
    slot->failed = false;

    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID && !slot->pending) {
        // A target that moved a little (a unit chasing another) is reached by sliding the end of
        // the path over the surface, which costs far less than planning anew.
        agent->corridor.moveTargetPosition(&target.x, m_query.get(), m_filter.get());
        const float* end = agent->corridor.getTarget();
        agent->targetRef = agent->corridor.getLastPoly();
        dtVcopy(agent->targetPos, end);
        if (agent->targetRef == ref && dtVdist(end, &target.x) < 0.05f) return true;
    }
    Queue(slotIndex);
    WalkStraight(*slot);
    return true;
}

void NavigationWorld::TakeUpDestinations() {
    for (Handle handle : m_movedDestinations) {
        AgentSlot* slot = Find(handle);
        if (slot) TakeUpDestination(*slot);
    }
    m_movedDestinations.clear();
}

void NavigationWorld::TakeUpDestination(const AgentSlot& slot) const {
    if (!slot.moved) return;
    auto& self = const_cast<NavigationWorld&>(*this);  // as BakeIfPending: services are never const objects
    const auto slotIndex = std::uint32_t(&slot - m_slots.data());
    AgentSlot& moved = self.m_slots[slotIndex];
    moved.moved = false;
    const glm::vec3 latest = moved.destination;
    const int earlier = moved.earlierCount;
    moved.earlierCount = 0;
    if (moved.crowdIndex < 0 || !m_crowd) return;
    for (int i = 0; i < earlier; ++i) {
        moved.destination = moved.earlier[i];
        self.MoveTarget(slotIndex);
    }
    moved.destination = latest;
    self.MoveTarget(slotIndex);
}

glm::vec3 NavigationWorld::AgentDestination(Handle agent) const {
    const AgentSlot* slot = Find(agent);
    if (!slot) return glm::vec3(0.0f);
    TakeUpDestination(*slot);
    if (!slot->hasDestination) return AgentPosition(agent);
    return (slot->snapped && !slot->deferred) ? slot->target : slot->destination;
}

void NavigationWorld::ResetAgentPath(Handle agent) {
    AgentSlot* slot = Find(agent);
    if (!slot) return;
    TakeUpDestination(*slot);
    slot->hasDestination = false;
    slot->snapped = false;
    slot->pending = false;
    slot->deferred = false;
    slot->failed = false;
    slot->cornerNoted = false;
    if (slot->crowdIndex >= 0) {
        m_crowd->resetMoveTarget(slot->crowdIndex);  // drops the desired velocity too
        NoteBody(slot->crowdIndex);
    }
}

void NavigationWorld::SetAgentStopped(Handle agent, bool stopped) {
    AgentSlot* slot = Find(agent);
    if (!slot || slot->stopped == stopped) return;
    TakeUpDestination(*slot);
    slot->stopped = stopped;
    if (slot->crowdIndex < 0) return;
    ApplyParams(*slot);
    if (stopped) {
        // A request still queued is asked again on resuming, from wherever the agent then stands.
        if (slot->pending) slot->deferred = true;
        slot->pending = false;
        if (m_crowd->getAgent(slot->crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            slot->cornerNoted = false;
            m_crowd->resetMoveTarget(slot->crowdIndex);
            NoteBody(slot->crowdIndex);
        }
    } else if (slot->deferred) {
        slot->deferred = false;
        slot->snapped = false;
        SetAgentDestination(agent, slot->destination);
    }
}

bool NavigationWorld::IsAgentStopped(Handle agent) const {
    const AgentSlot* slot = Find(agent);
    return slot && slot->stopped;
}

bool NavigationWorld::CanRest(const AgentSlot& slot) const {
    if (!slot.stopped || slot.pending) return false;
    const dtCrowdAgent& agent = *m_crowd->getAgent(slot.crowdIndex);
    if (agent.state != DT_CROWDAGENT_STATE_WALKING) return false;
    // Only with no request of the crowd's own in flight, so none lands while the agent is out.
    if (agent.targetState != DT_CROWDAGENT_TARGET_NONE && agent.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    if (dtVlenSqr(agent.vel) > 1e-8f || dtVlenSqr(agent.disp) > 1e-8f) return false;
    for (int i = 0; i < agent.nneis; ++i)
        if (Overlapping(agent, *m_crowd->getAgent(agent.neis[i].idx))) return false;
    return true;
}

void NavigationWorld::Rest(AgentSlot& slot) {
    // Not walking, the crowd skips the agent's own steering, corridor, neighbour search and
    // collision passes, but keeps it in its proximity grid: others still see it, steer round it
    // and are pushed back by it.
    dtCrowdAgent* agent = m_crowd->getEditableAgent(slot.crowdIndex);
    agent->state = DT_CROWDAGENT_STATE_INVALID;
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    dtVset(agent->disp, 0, 0, 0);
    NoteBody(slot.crowdIndex);
    slot.resting = true;
    slot.wake = false;
    slot.drift = glm::vec2(0.0f);
    slot.velocity = glm::vec3(0.0f);
}

void NavigationWorld::Wake(AgentSlot& slot) {
    slot.wake = false;
    if (!slot.resting) return;
    slot.resting = false;
    m_crowd->getEditableAgent(slot.crowdIndex)->state = DT_CROWDAGENT_STATE_WALKING;
}

void NavigationWorld::NoteBody(int crowdIndex) {
    const dtCrowdAgent& agent = *m_crowd->getAgent(crowdIndex);
    m_bodies[std::size_t(crowdIndex)] = {agent.npos[0], agent.npos[1], agent.npos[2], agent.params.radius,
                                         agent.vel[0],  agent.vel[2],  agent.dvel[0], agent.dvel[2]};
    m_halfHeights[std::size_t(crowdIndex)] = agent.params.height * 0.5f;
}

void NavigationWorld::NoteCorner(int crowdIndex) {
    AgentSlot& slot = m_slots[m_slotOfCrowdIndex[std::size_t(crowdIndex)]];
    const dtCrowdAgent& agent = *m_crowd->getAgent(crowdIndex);
    slot.cornerNoted = agent.targetState == DT_CROWDAGENT_TARGET_VALID && agent.ncorners > 0;
    if (slot.cornerNoted) slot.corner = ToVec(agent.cornerVerts);
}

std::size_t NavigationWorld::RestingAgentCount() const {
    std::size_t count = 0;
    for (const AgentSlot& slot : m_slots)
        if (slot.used && slot.resting) ++count;
    return count;
}

void NavigationWorld::Queue(std::uint32_t slotIndex) {
    AgentSlot& slot = m_slots[slotIndex];
    if (slot.pending) return;
    slot.pending = true;
    m_pathQueue.push_back(Handle{slotIndex, slot.generation});
}

void NavigationWorld::ContinuePath(std::uint32_t slotIndex) {
    const AgentSlot& slot = m_slots[slotIndex];
    if (slot.pending || slot.stopped || !slot.hasDestination || slot.failed) return;
    Queue(slotIndex);
}

void NavigationWorld::WalkStraight(AgentSlot& slot) {
    dtCrowdAgent* agent = m_crowd->getEditableAgent(slot.crowdIndex);
    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID) return;  // keeps its old way until the new one
    glm::vec3 toward = slot.target - ToVec(agent->npos);
    toward.y = 0.0f;
    float length = glm::length(toward);
    glm::vec3 velocity = length > 1e-3f ? toward * (slot.params.speed / length) : glm::vec3(0.0f);
    slot.cornerNoted = false;
    m_crowd->requestMoveVelocity(slot.crowdIndex, &velocity.x);
    NoteBody(slot.crowdIndex);
}

void NavigationWorld::PlanPath(std::uint32_t slotIndex) {
    AgentSlot& slot = m_slots[slotIndex];
    slot.pending = false;
    dtCrowdAgent* agent = m_crowd->getEditableAgent(slot.crowdIndex);
    if (agent->state != DT_CROWDAGENT_STATE_WALKING) return;
    dtPolyRef startRef = agent->corridor.getFirstPoly();
    glm::vec3 start = ToVec(agent->npos);
    if (!m_navMesh->isValidPolyRef(startRef)) {
        glm::vec3 snapped;
        if (!Snap(start, snapped, startRef)) return;
    }
    if (!m_navMesh->isValidPolyRef(slot.targetRef) && !Snap(slot.destination, slot.target, slot.targetRef)) return;

    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    float hitT = 0.0f;
    float hitNormal[3];
    dtStatus status = m_query->raycast(startRef, &start.x, &slot.target.x, m_filter.get(), &hitT, hitNormal, path,
                                       &count, kMaxPathPolys);
    glm::vec3 goal = slot.target;
    dtPolyRef goalRef = slot.targetRef;
    bool partial = false;
    bool straight = dtStatusSucceed(status) && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && hitT == FLT_MAX &&
                    count > 0 && path[count - 1] == slot.targetRef;
    if (!straight) {
        status = m_query->findPath(startRef, slot.targetRef, &start.x, &slot.target.x, m_filter.get(), path, &count,
                                   kMaxPathPolys);
        if (dtStatusFailed(status) || count == 0) {
            slot.failed = true;
            slot.cornerNoted = false;
            m_crowd->resetMoveTarget(slot.crowdIndex);
            NoteBody(slot.crowdIndex);
            return;
        }
        if (path[count - 1] != slot.targetRef) {
            partial = true;
            if (!dtStatusDetail(status, DT_OUT_OF_NODES) && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
                // Out of reach: the best the mesh allows is the point of the last polygon nearest to
                // the destination.
                float closest[3];
                if (dtStatusSucceed(m_query->closestPointOnPoly(path[count - 1], &slot.target.x, closest, nullptr)))
                    goal = ToVec(closest);
                goalRef = path[count - 1];
            }
            // Search cut short: the crowd continues the path once the agent nears its end.
        }
    }
    agent->corridor.reset(startRef, &start.x);
    agent->corridor.setCorridor(&goal.x, path, count);
    agent->boundary.reset();
    agent->partial = partial;
    agent->targetRef = goalRef;
    dtVcopy(agent->targetPos, &goal.x);
    agent->targetPathqRef = DT_PATHQ_INVALID;
    agent->targetReplan = false;
    agent->targetReplanTime = 0.0f;
    agent->targetState = DT_CROWDAGENT_TARGET_VALID;
}

bool NavigationWorld::WarpAgent(Handle handle, const glm::vec3& position) {
    AgentSlot* slot = Find(handle);
    if (!slot || !Finite(position)) return false;
    TakeUpDestination(*slot);
    if (slot->crowdIndex < 0) {
        slot->position = position;
        slot->loggedOffMesh = false;
        return Join(handle.index);
    }
    const float reach[3] = {kPlacementReach, std::max(kPlacementReach, slot->params.height * 2.0f), kPlacementReach};
    dtPolyRef ref = 0;
    float placed[3];
    m_query->findNearestPoly(&position.x, reach, m_filter.get(), &ref, placed);
    if (!ref) return false;
    Wake(*slot);
    dtCrowdAgent* agent = m_crowd->getEditableAgent(slot->crowdIndex);
    agent->corridor.reset(ref, placed);
    agent->boundary.reset();
    dtVcopy(agent->npos, placed);
    slot->stepped = ToVec(placed);
    slot->drift = glm::vec2(0.0f);
    slot->velocity = glm::vec3(0.0f);
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    dtVset(agent->disp, 0, 0, 0);
    agent->ncorners = 0;
    agent->topologyOptTime = 0.0f;
    slot->cornerNoted = false;
    m_crowd->resetMoveTarget(slot->crowdIndex);
    NoteBody(slot->crowdIndex);
    slot->pending = false;
    slot->failed = false;
    if (slot->hasDestination) {
        if (slot->stopped) {
            slot->deferred = true;
        } else {
            slot->snapped = false;
            SetAgentDestination(handle, slot->destination);
        }
    }
    return true;
}

glm::vec3 NavigationWorld::Pose(const AgentSlot& slot) const {
    // Level (a walker's height follows the mesh at the next step).
    return slot.stepped + glm::vec3(slot.drift.x, 0.0f, slot.drift.y) * m_sinceStep;
}

glm::vec3 NavigationWorld::AgentPosition(Handle agent) const {
    const AgentSlot* slot = Find(agent);
    if (!slot) return glm::vec3(0.0f);
    return slot->crowdIndex >= 0 ? Pose(*slot) : slot->position;
}

glm::vec3 NavigationWorld::AgentVelocity(Handle agent) const {
    const AgentSlot* slot = Find(agent);
    if (!slot || slot->crowdIndex < 0) return glm::vec3(0.0f);
    return ToVec(m_crowd->getAgent(slot->crowdIndex)->vel);
}

glm::vec3 NavigationWorld::AgentSteeringTarget(Handle handle) const {
    const AgentSlot* slot = Find(handle);
    if (!slot || slot->crowdIndex < 0) return AgentPosition(handle);
    if (slot->hasDestination && slot->cornerNoted) return slot->corner;  // the record's own answer, below
    const dtCrowdAgent* agent = m_crowd->getAgent(slot->crowdIndex);
    if (slot->hasDestination && agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->ncorners > 0)
        return ToVec(agent->cornerVerts);
    if (slot->hasDestination && (slot->pending || agent->targetState == DT_CROWDAGENT_TARGET_VELOCITY))
        return slot->snapped ? slot->target : slot->destination;
    return Pose(*slot);
}

float NavigationWorld::AgentRemainingDistance(Handle handle) const {
    const AgentSlot* slot = Find(handle);
    if (!slot || !slot->hasDestination) return 0.0f;
    TakeUpDestination(*slot);
    glm::vec3 position = AgentPosition(handle);
    glm::vec3 end = slot->snapped ? slot->target : slot->destination;
    if (slot->crowdIndex < 0 || slot->pending || slot->deferred) return glm::distance(position, end);
    dtCrowdAgent* agent = m_crowd->getEditableAgent(slot->crowdIndex);
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(position, end);
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    int count = agent->corridor.findCorners(corners, flags, polys, kMaxCorners, m_query.get(), m_filter.get());
    const float* target = agent->corridor.getTarget();
    // From the pose the game sees, which has walked on since the step toward the first corner.
    if (count == 0) return dtVdist(&position.x, target);
    float total = dtVdist(&position.x, corners);
    for (int i = 1; i < count; ++i) total += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    if (!(flags[count - 1] & DT_STRAIGHTPATH_END)) total += dtVdist(&corners[(count - 1) * 3], target);
    return total;
}

bool NavigationWorld::AgentHasPath(Handle handle) const {
    const AgentSlot* slot = Find(handle);
    if (!slot || !slot->hasDestination || slot->crowdIndex < 0) return false;
    TakeUpDestination(*slot);
    if (slot->failed) return false;
    return m_crowd->getAgent(slot->crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavigationWorld::AgentPathPending(Handle handle) const {
    const AgentSlot* slot = Find(handle);
    if (!slot || !slot->hasDestination || slot->crowdIndex < 0) return false;
    TakeUpDestination(*slot);
    return slot->pending || Waiting(m_crowd->getAgent(slot->crowdIndex)->targetState);
}

int NavigationWorld::AgentNeighbourCount(Handle handle) const {
    const AgentSlot* slot = Find(handle);
    if (!slot || slot->crowdIndex < 0) return 0;
    return m_crowd->getAgent(slot->crowdIndex)->nneis;
}

bool NavigationWorld::AgentAvoids(Handle handle) const {
    const AgentSlot* slot = Find(handle);
    if (!slot || slot->crowdIndex < 0) return false;
    return (m_crowd->getAgent(slot->crowdIndex)->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
}

// --- Queries ------------------------------------------------------------------------------------

std::optional<glm::vec3> NavigationWorld::SamplePosition(const glm::vec3& point, float maxDistance) const {
    BakeIfPending();
    if (!m_query || !Finite(point) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    m_query->findNearestPoly(&point.x, extents, m_filter.get(), &ref, nearest);
    if (!ref) return std::nullopt;
    glm::vec3 found = ToVec(nearest);
    if (glm::distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

NavPath NavigationWorld::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    BakeIfPending();
    NavPath result;
    glm::vec3 start, end;
    dtPolyRef startRef = 0, endRef = 0;
    if (!Snap(from, start, startRef) || !Snap(to, end, endRef)) return result;
    std::vector<dtPolyRef> path(std::size_t(m_settings.maxSearchNodes));
    int count = 0;
    dtStatus status = m_query->findPath(startRef, endRef, &start.x, &end.x, m_filter.get(), path.data(), &count,
                                        int(path.size()));
    if (dtStatusFailed(status) || count == 0) return result;
    bool reached = path[std::size_t(count - 1)] == endRef;
    if (!reached) {
        float closest[3];
        if (dtStatusSucceed(m_query->closestPointOnPoly(path[std::size_t(count - 1)], &end.x, closest, nullptr)))
            end = ToVec(closest);
    }
    std::vector<float> corners(path.size() * 3);
    std::vector<unsigned char> flags(path.size());
    int cornerCount = 0;
    status = m_query->findStraightPath(&start.x, &end.x, path.data(), count, corners.data(), flags.data(), nullptr,
                                       &cornerCount, int(path.size()));
    if (dtStatusFailed(status) || cornerCount == 0) return result;
    result.corners.reserve(std::size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i) result.corners.push_back(ToVec(&corners[std::size_t(i) * 3]));
    result.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return result;
}

// --- Update -------------------------------------------------------------------------------------

void NavigationWorld::ReorderCrowd() {
    // An agent on an off-mesh link has state the crowd keeps by index where it cannot be moved;
    // the next round sorts instead.
    m_order.clear();
    for (int i = 0; i < m_crowdCapacity; ++i) {
        if (m_slotOfCrowdIndex[std::size_t(i)] == kNoSlotIndex) continue;
        const dtCrowdAgent& agent = *m_crowd->getAgent(i);
        if (agent.state == DT_CROWDAGENT_STATE_OFFMESH) return;
        auto cell = [](float offset) {
            return std::uint32_t(std::clamp(offset / kReorderCell, 0.0f, float(0xFFFF)));
        };
        const std::uint32_t key =
            SpreadBits(cell(agent.npos[0] - m_meshMin.x)) | (SpreadBits(cell(agent.npos[2] - m_meshMin.z)) << 1);
        m_order.push_back({key, i});
    }
    // The records move among the places in use, in the order of their keys: the k-th place
    // (indices ascending, as gathered) takes the k-th record by key.
    m_places.clear();
    for (const Placement& p : m_order) m_places.push_back(p.index);
    std::sort(m_order.begin(), m_order.end(),
              [](const Placement& a, const Placement& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
    bool moved = false;
    m_sourceOf.resize(std::size_t(m_crowdCapacity));
    for (int i = 0; i < m_crowdCapacity; ++i) m_sourceOf[std::size_t(i)] = i;
    for (std::size_t k = 0; k < m_places.size(); ++k) {
        m_sourceOf[std::size_t(m_places[k])] = m_order[k].index;
        moved |= m_places[k] != m_order[k].index;
    }
    if (!moved) return;

    // Each cycle of the permutation: the first record aside, every place takes its source's record,
    // the last place the one set aside.
    m_newIndexOf.assign(std::size_t(m_crowdCapacity), -1);
    for (int start : m_places) {
        if (m_sourceOf[std::size_t(start)] == start || m_newIndexOf[std::size_t(start)] >= 0) continue;
        CopyRecord(*m_spare, *m_crowd->getAgent(start));
        const std::uint32_t startSlot = m_slotOfCrowdIndex[std::size_t(start)];
        int place = start;
        for (;;) {
            const int source = m_sourceOf[std::size_t(place)];
            m_newIndexOf[std::size_t(source)] = place;
            if (source == start) {
                CopyRecord(*m_crowd->getEditableAgent(place), *m_spare);
                m_slotOfCrowdIndex[std::size_t(place)] = startSlot;
                break;
            }
            CopyRecord(*m_crowd->getEditableAgent(place), *m_crowd->getAgent(source));
            m_slotOfCrowdIndex[std::size_t(place)] = m_slotOfCrowdIndex[std::size_t(source)];
            place = source;
        }
    }
    for (int i = 0; i < m_crowdCapacity; ++i)
        if (m_newIndexOf[std::size_t(i)] < 0) m_newIndexOf[std::size_t(i)] = i;  // stayed
    for (int place : m_places) {
        dtCrowdAgent& agent = *m_crowd->getEditableAgent(place);
        for (int n = 0; n < agent.nneis; ++n) agent.neis[n].idx = m_newIndexOf[std::size_t(agent.neis[n].idx)];
        m_slots[m_slotOfCrowdIndex[std::size_t(place)]].crowdIndex = place;
        NoteBody(place);
    }
}

void NavigationWorld::OnUpdate(float deltaTime) {
    if (m_liveAgents > 0) BakeIfPending();
    if (!(deltaTime > 0.0f) || !m_crowd) return;  // time scale 0 (or a bad delta) freezes everyone

    // Both walks below call into every agent component and its transform: ask for those a few
    // slots ahead.
    auto prefetchSlot = [this](std::size_t slotIndex) {
        if (slotIndex >= m_slots.size()) return;
        const AgentSlot& ahead = m_slots[slotIndex];
        if (!ahead.owner) return;
        PrefetchObject(ahead.owner, sizeof(NavMeshAgent));
        PrefetchObject(ahead.transform, sizeof(Transform));
    };
    // The crowd steps once it has gathered a step's worth of game time, by all it has gathered: at
    // 60 frames a second every second frame, at 30 or fewer every frame. The small slack lets
    // frames whose times add up to the interval only in rounding still step on time.
    m_sinceStep += deltaTime;
    if (m_sinceStep < kCrowdStepInterval * (1.0f - 1e-4f)) {
        // Between steps each pose runs on along the line its last step moved it, by the time
        // gathered since (under one interval, so never as far as the next step); the crowd's own
        // state stays where the step left it, and only the slots are read. Settings and objects
        // placed by hand are taken up first, so a placed object is not drawn back to its pose.
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            prefetchSlot(i + kPrefetchAhead);
            AgentSlot& slot = m_slots[i];
            if (!slot.used || !slot.owner) continue;
            slot.owner->BeforeCrowdUpdate();
            if (slot.crowdIndex >= 0 && !slot.resting) slot.owner->ApplyMove(Pose(slot), slot.velocity, deltaTime);
        }
        return;
    }

    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        prefetchSlot(i + kPrefetchAhead);
        AgentSlot& slot = m_slots[i];
        if (slot.used && slot.owner) slot.owner->BeforeCrowdUpdate();
    }
    const float stepTime = m_sinceStep;
    m_sinceStep = 0.0f;
    AdvanceCrowd(stepTime);

    // In the crowd's order, which is the order of where the agents stand: the records and their
    // neighbours' are read one after the other.
    const std::size_t places = m_slotOfCrowdIndex.size();
    for (std::size_t i = 0; i < places; ++i) {
        if (i + kPrefetchAhead < places) prefetchSlot(m_slotOfCrowdIndex[i + kPrefetchAhead]);
        const std::uint32_t slotIndex = m_slotOfCrowdIndex[i];
        if (slotIndex == kNoSlotIndex) continue;
        AgentSlot& slot = m_slots[slotIndex];
        if (slot.resting) continue;  // a resting agent did not move
        const dtCrowdAgent* agent = m_crowd->getAgent(slot.crowdIndex);
        const glm::vec3 at = ToVec(agent->npos);
        slot.drift = glm::vec2(at.x - slot.stepped.x, at.z - slot.stepped.z) / stepTime;
        slot.stepped = at;
        slot.velocity = ToVec(agent->vel);
        UpdateAvoidance(slot, true);
        if (slot.owner) slot.owner->ApplyMove(at, slot.velocity, deltaTime);
        // A walker that ran into a resting agent wakes it, so the next step pushes both apart as it
        // would any two agents.
        for (int n = 0; n < agent->nneis; ++n) {
            const int other = agent->neis[n].idx;
            std::uint32_t otherSlot = m_slotOfCrowdIndex[std::size_t(other)];
            if (otherSlot == kNoSlotIndex || !m_slots[otherSlot].resting) continue;
            if (Overlapping(*agent, *m_crowd->getAgent(other))) m_slots[otherSlot].wake = true;
        }
    }
    // Decided after the walk above, so every agent that comes to rest here saw this step's
    // neighbours, and no resting one is judged on the stale neighbours it went to rest with.
    for (std::size_t i = 0; i < places; ++i) {
        const std::uint32_t slotIndex = m_slotOfCrowdIndex[i];
        if (slotIndex == kNoSlotIndex) continue;
        AgentSlot& slot = m_slots[slotIndex];
        if (slot.resting) {
            if (slot.wake) Wake(slot);
        } else if (CanRest(slot)) {
            Rest(slot);
        }
    }
}

void NavigationWorld::AdvanceCrowd(float dt) {
    TakeUpDestinations();
    int budget = m_settings.maxPathRequestsPerUpdate;
    while (budget > 0 && m_pathQueueHead < m_pathQueue.size()) {
        Handle handle = m_pathQueue[m_pathQueueHead++];
        AgentSlot* slot = Find(handle);
        if (!slot || !slot->pending) continue;  // destroyed, reset or stopped since
        if (slot->crowdIndex < 0 || slot->stopped) {
            slot->pending = false;
            continue;
        }
        PlanPath(handle.index);
        --budget;
    }
    if (m_pathQueueHead == m_pathQueue.size()) {
        m_pathQueue.clear();
        m_pathQueueHead = 0;
    } else if (m_pathQueueHead > 1024 && m_pathQueueHead * 2 > m_pathQueue.size()) {
        m_pathQueue.erase(m_pathQueue.begin(), m_pathQueue.begin() + std::ptrdiff_t(m_pathQueueHead));
        m_pathQueueHead = 0;
    }

    m_sinceReorder += dt;
    if (m_sinceReorder >= kReorderInterval) {
        m_sinceReorder = 0.0f;
        ReorderCrowd();
    }
    StepCrowd(dt);
}

}  // namespace platform
