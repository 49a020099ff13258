// One update of the crowd, done here instead of by the crowd library's own update.
//
// The library finds an agent's neighbours in a hashed grid that hands back at most 32 candidates
// per search and keeps the nearest six of those. In a packed melee the cells a search covers hold
// more than 32 agents, the nearest are often not among the candidates, and a walker then walks
// straight into the body in front of it. Here the neighbours come from a dense grid of small cells,
// rebuilt each update from a compact copy of the positions, and are always the nearest six within
// reach. The other passes do what the library's do, in its order (its steering, integration,
// collision and corridor calls are used as they are; velocity sampling is ours, VelocitySampler.h,
// scored the same way at a fraction of the cost, and so are a walker's corners and its move over
// the mesh, CrowdCorridor.h, the corridor's own results for less), with these cuts:
//  - no off-mesh links (the baked meshes have none) and no checks for polygons gone invalid (the
//    mesh only changes with a Bake, which rebuilds the crowd);
//  - a path that ends short of its destination is continued by our own planner, not the library's
//    queue;
//  - a walker whose way ahead runs straight to its destination skips the corridor's visibility
//    shortcut, which has nothing left to cut;
//  - only the agents walking in this update are visited, and what a pass reads of the neighbours
//    (place, body, velocity, desired velocity) comes from a compact copy, not their large records;
//    the collision passes move that copy and write it back once.
// The crowd steps at a fixed rate of its own (NavigationWorld::OnUpdate), and a step of a thirtieth
// of a second walks bodies twice as far into each other as one of a sixtieth: the collision passes
// are counted per sixtieth of the step, so they push bodies apart as much per game second whatever
// the rate.

#include "platform/navigation/NavigationWorld.h"

#include "platform/core/Prefetch.h"
#include "platform/navigation/CrowdCorridor.h"
#include "platform/navigation/VelocitySampler.h"

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMeshQuery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr float kTopologyInterval = 0.5f;  // seconds between one agent's local path repairs
constexpr float kReplanDelay = 1.0f;        // seconds a path is kept before a short one is continued
constexpr int kReplanLookAhead = 10;        // a short path: fewer polygons than this left
constexpr float kCollisionResolve = 0.7f;   // share of an overlap undone per collision pass
constexpr int kCollisionPasses = 4;          // per kCollisionPassTime of the step
constexpr float kCollisionPassTime = 1.0f / 60.0f;
constexpr int kMostPassRounds = 4;
constexpr float kNeighbourDrift = 0.25f;    // metres the sixth nearest may come to lie farther off in an update
constexpr std::int64_t kMinGridCells = 1 << 18;  // allowed however small the crowd
static_assert(DT_CROWDAGENT_MAX_NEIGHBOURS == 6, "the compact neighbour lists hold the crowd's six");

bool FollowsPath(const dtCrowdAgent& agent) {
    return agent.targetState != DT_CROWDAGENT_TARGET_NONE && agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Toward the next corner, bent toward the one after it so that the agent rounds the corner.
void SmoothSteerDirection(const dtCrowdAgent& agent, float* dir) {
    dtVset(dir, 0, 0, 0);
    if (agent.ncorners == 0) return;
    const float* p0 = &agent.cornerVerts[0];
    const float* p1 = &agent.cornerVerts[std::min(1, agent.ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, agent.npos);
    dtVsub(dir1, p1, agent.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    const float len = dtVlen(dir);
    if (len > 1e-6f) dtVscale(dir, dir, 1.0f / len);
    else dtVset(dir, 0, 0, 0);
}

void StraightSteerDirection(const dtCrowdAgent& agent, float* dir) {
    dtVset(dir, 0, 0, 0);
    if (agent.ncorners == 0) return;
    dtVsub(dir, &agent.cornerVerts[0], agent.npos);
    dir[1] = 0;
    const float len = dtVlen(dir);
    if (len > 1e-6f) dtVscale(dir, dir, 1.0f / len);
    else dtVset(dir, 0, 0, 0);
}

float DistanceToGoal(const dtCrowdAgent& agent, float range) {
    if (agent.ncorners == 0) return range;
    if (!(agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END)) return range;
    return std::min(dtVdist2D(agent.npos, &agent.cornerVerts[(agent.ncorners - 1) * 3]), range);
}

void Integrate(dtCrowdAgent& agent, float dt) {
    const float maxDelta = agent.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, agent.nvel, agent.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(agent.vel, agent.vel, dv);
    if (dtVlen(agent.vel) > 0.0001f) dtVmad(agent.npos, agent.npos, agent.vel, dt);
    else dtVset(agent.vel, 0, 0, 0);
}

}  // namespace

void NavigationWorld::BuildNeighbourGrid() {
    const int capacity = m_crowdCapacity;
    // Cells about a body wide: a search for the nearest six in a packed crowd reads a few cells.
    float cell = std::clamp(2.0f * m_widestRadius, 0.5f, 4.0f);
    const glm::vec3 extent = m_meshMax - m_meshMin;
    for (;;) {
        m_gridWidth = int(extent.x / cell) + 2;
        m_gridDepth = int(extent.z / cell) + 2;
        // A mesh far larger than the crowd gets coarser cells, so clearing them stays cheap.
        if (std::int64_t(m_gridWidth) * m_gridDepth <= std::max<std::int64_t>(kMinGridCells, std::int64_t(capacity) * 8))
            break;
        cell *= 2.0f;
    }
    m_gridCell = cell;
    m_gridStart.assign(std::size_t(m_gridWidth) * std::size_t(m_gridDepth) + 1, 0);
    m_gridEntries.resize(std::size_t(capacity));
    m_cellOf.resize(std::size_t(capacity));
    m_near.resize(std::size_t(capacity));

    const float invCell = 1.0f / cell;
    auto cellIndex = [&](const float* p) {
        const int cx = std::clamp(int((p[0] - m_meshMin.x) * invCell), 0, m_gridWidth - 1);
        const int cz = std::clamp(int((p[2] - m_meshMin.z) * invCell), 0, m_gridDepth - 1);
        return cz * m_gridWidth + cx;
    };
    // From the compact bodies, which hold what the records do (see NoteBody): the large records
    // of a big crowd are not read here at all.
    for (int i = 0; i < capacity; ++i) {
        if (m_slotOfCrowdIndex[std::size_t(i)] == kNoSlotIndex) {
            m_cellOf[std::size_t(i)] = -1;
            continue;
        }
        const Body& body = m_bodies[std::size_t(i)];
        const float at[3] = {body.x, body.y, body.z};
        const int c = cellIndex(at);
        m_cellOf[std::size_t(i)] = c;
        ++m_gridStart[std::size_t(c) + 1];
    }
    for (std::size_t c = 1; c < m_gridStart.size(); ++c) m_gridStart[c] += m_gridStart[c - 1];
    m_gridFill.assign(m_gridStart.begin(), m_gridStart.end() - 1);
    for (int i = 0; i < capacity; ++i) {
        const int c = m_cellOf[std::size_t(i)];
        if (c < 0) continue;
        const Body& body = m_bodies[std::size_t(i)];
        GridEntry& e = m_gridEntries[std::size_t(m_gridFill[std::size_t(c)]++)];
        e.x = body.x;
        e.y = body.y;
        e.z = body.z;
        e.halfHeight = m_halfHeights[std::size_t(i)];
        e.index = i;
    }
}

int NavigationWorld::FindNeighbours(int self, const float* pos, float halfHeight, float range, float likely,
                                    dtCrowdNeighbour* result) const {
    // Six found within the likely reach are the nearest six within the whole range: nobody outside
    // it is nearer. A packed crowd has them well within its range, and the narrower search reads
    // half the cells.
    if (likely < range) {
        const int n = ScanNeighbours(self, pos, halfHeight, likely, result);
        if (n == DT_CROWDAGENT_MAX_NEIGHBOURS) return n;
    }
    return ScanNeighbours(self, pos, halfHeight, range, result);
}

int NavigationWorld::ScanNeighbours(int self, const float* pos, float halfHeight, float range,
                                    dtCrowdNeighbour* result) const {
    const float invCell = 1.0f / m_gridCell;
    const int x0 = std::clamp(int((pos[0] - range - m_meshMin.x) * invCell), 0, m_gridWidth - 1);
    const int x1 = std::clamp(int((pos[0] + range - m_meshMin.x) * invCell), 0, m_gridWidth - 1);
    const int z0 = std::clamp(int((pos[2] - range - m_meshMin.z) * invCell), 0, m_gridDepth - 1);
    const int z1 = std::clamp(int((pos[2] + range - m_meshMin.z) * invCell), 0, m_gridDepth - 1);
    const float range2 = range * range;
    int n = 0;
    for (int z = z0; z <= z1; ++z) {
        const int row = z * m_gridWidth;
        const int begin = m_gridStart[std::size_t(row + x0)], end = m_gridStart[std::size_t(row + x1 + 1)];
        for (int k = begin; k < end; ++k) {
            const GridEntry& e = m_gridEntries[std::size_t(k)];
            if (e.index == self) continue;
            if (std::abs(pos[1] - e.y) >= halfHeight + e.halfHeight) continue;
            const float dx = pos[0] - e.x, dz = pos[2] - e.z;
            const float d2 = dx * dx + dz * dz;
            if (d2 > range2) continue;
            // Kept sorted, nearest first, at most DT_CROWDAGENT_MAX_NEIGHBOURS.
            if (n == DT_CROWDAGENT_MAX_NEIGHBOURS && d2 >= result[n - 1].dist) continue;
            int at = std::min(n, DT_CROWDAGENT_MAX_NEIGHBOURS - 1);
            while (at > 0 && result[at - 1].dist > d2) {
                result[at] = result[at - 1];
                --at;
            }
            result[at].idx = e.index;
            result[at].dist = d2;
            if (n < DT_CROWDAGENT_MAX_NEIGHBOURS) ++n;
        }
    }
    return n;
}

void NavigationWorld::StepCrowd(float dt) {
    ++m_crowdSteps;
    dtCrowd& crowd = *m_crowd;
    const int capacity = m_crowdCapacity;
    dtNavMeshQuery* query = m_query.get();
    const dtQueryFilter* filter = m_filter.get();
    // The passes below walk only the agents in the crowd's own update (resting ones are not), in
    // crowd order, each asking for the records a few walkers ahead (a large crowd's records do not
    // stay in the cache from one pass to the next).
    m_walkers.clear();
    for (int i = 0; i < capacity; ++i)
        if (m_slotOfCrowdIndex[std::size_t(i)] != kNoSlotIndex && crowd.getAgent(i)->state == DT_CROWDAGENT_STATE_WALKING)
            m_walkers.push_back(i);
    const std::size_t walkers = m_walkers.size();
    auto prefetch = [&](std::size_t k) {
        if (k + kPrefetchAhead < walkers) PrefetchObject(crowd.getAgent(m_walkers[k + kPrefetchAhead]), sizeof(dtCrowdAgent));
    };

    // Short paths continued, and the one agent longest without it gets its path repaired locally.
    dtCrowdAgent* repair = nullptr;
    for (std::size_t k = 0; k < walkers; ++k) {
        prefetch(k);
        const int i = m_walkers[k];
        dtCrowdAgent* agent = crowd.getEditableAgent(i);
        if (!FollowsPath(*agent)) continue;
        agent->targetReplanTime += dt;
        if (agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->targetReplanTime > kReplanDelay &&
            agent->corridor.getPathCount() < kReplanLookAhead && agent->corridor.getLastPoly() != agent->targetRef) {
            agent->targetReplanTime = 0.0f;
            ContinuePath(m_slotOfCrowdIndex[std::size_t(i)]);
        }
        if (agent->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) {
            agent->topologyOptTime += dt;
            if (agent->topologyOptTime >= kTopologyInterval && (!repair || agent->topologyOptTime > repair->topologyOptTime))
                repair = agent;
        }
    }
    if (repair) {
        repair->corridor.optimizePathTopology(query, filter);
        repair->topologyOptTime = 0.0f;
    }

    BuildNeighbourGrid();

    // Local walls and neighbours; then the corners to steer by.
    for (std::size_t k = 0; k < walkers; ++k) {
        prefetch(k);
        const int i = m_walkers[k];
        dtCrowdAgent* agent = crowd.getEditableAgent(i);
        const float range = agent->params.collisionQueryRange;
        // The walls are gathered anew once the agent has moved a quarter of its range from where
        // they were (a reset leaves that place infinitely far). The library also asks each of the
        // wall polygons whether it is still valid: with the mesh fixed while the crowd stands and
        // every polygon passing the crowd's filter, they always are.
        if (dtVdist2DSqr(agent->npos, agent->boundary.getCenter()) > dtSqr(range * 0.25f))
            agent->boundary.update(agent->corridor.getFirstPoly(), agent->npos, range, query, filter);
        // The six held last update are still about as near: everyone moved a few centimetres since.
        const float likely = agent->nneis == DT_CROWDAGENT_MAX_NEIGHBOURS
                                 ? std::sqrt(agent->neis[agent->nneis - 1].dist) + kNeighbourDrift
                                 : range;
        agent->nneis = FindNeighbours(i, agent->npos, agent->params.height * 0.5f, range, likely, agent->neis);

        if (!FollowsPath(*agent)) {
            agent->ncorners = 0;
            NoteCorner(i);
            continue;
        }
        agent->ncorners = FindCorridorCorners(agent->corridor, *query, filter, agent->cornerVerts, agent->cornerFlags,
                                              agent->cornerPolys, DT_CROWDAGENT_MAX_CORNERS);
        NoteCorner(i);
        const bool straightToEnd = agent->ncorners == 1 && (agent->cornerFlags[0] & DT_STRAIGHTPATH_END);
        if ((agent->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && agent->ncorners > 0 && !straightToEnd) {
            const float* target = &agent->cornerVerts[std::min(1, agent->ncorners - 1) * 3];
            agent->corridor.optimizePathVisibility(target, agent->params.pathOptimizationRange, query, filter);
        }
    }

    // Desired velocities: along the path (or as asked), slowing at its end, spread from neighbours.
    for (std::size_t k = 0; k < walkers; ++k) {
        prefetch(k);
        const int i = m_walkers[k];
        dtCrowdAgent* agent = crowd.getEditableAgent(i);
        if (agent->targetState == DT_CROWDAGENT_TARGET_NONE) continue;
        float dvel[3] = {0, 0, 0};
        if (agent->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            dtVcopy(dvel, agent->targetPos);
            agent->desiredSpeed = dtVlen(agent->targetPos);
        } else {
            if (agent->params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) SmoothSteerDirection(*agent, dvel);
            else StraightSteerDirection(*agent, dvel);
            const float slowDownRadius = agent->params.radius * 2.0f;
            const float speedScale = DistanceToGoal(*agent, slowDownRadius) / slowDownRadius;
            agent->desiredSpeed = agent->params.maxSpeed;
            dtVscale(dvel, dvel, agent->desiredSpeed * speedScale);
        }
        if (agent->params.updateFlags & DT_CROWD_SEPARATION) {
            const float separationDist = agent->params.collisionQueryRange;
            const float invSeparationDist = 1.0f / separationDist;
            float w = 0.0f;
            float disp[3] = {0, 0, 0};
            for (int j = 0; j < agent->nneis; ++j) {
                const Body& other = m_bodies[std::size_t(agent->neis[j].idx)];
                float diff[3] = {agent->npos[0] - other.x, 0.0f, agent->npos[2] - other.z};
                const float distSqr = dtVlenSqr(diff);
                if (distSqr < 0.00001f || distSqr > dtSqr(separationDist)) continue;
                const float dist = std::sqrt(distSqr);
                const float weight = agent->params.separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
                dtVmad(disp, disp, diff, weight / dist);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                dtVmad(dvel, dvel, disp, 1.0f / w);
                const float speedSqr = dtVlenSqr(dvel);
                const float desiredSqr = dtSqr(agent->desiredSpeed);
                if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
            }
        }
        dtVcopy(agent->dvel, dvel);
        m_bodies[std::size_t(i)].dvx = dvel[0];
        m_bodies[std::size_t(i)].dvz = dvel[2];
    }

    // Velocities that keep clear of neighbours and walls, for those that avoid.
    VelocitySampler& sampler = *m_sampler;
    for (std::size_t k = 0; k < walkers; ++k) {
        prefetch(k);
        const int i = m_walkers[k];
        dtCrowdAgent* agent = crowd.getEditableAgent(i);
        if (!(agent->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
            dtVcopy(agent->nvel, agent->dvel);
            continue;
        }
        sampler.Begin(agent->npos, agent->params.radius, agent->vel, agent->dvel);
        for (int j = 0; j < agent->nneis; ++j) {
            const Body& other = m_bodies[std::size_t(agent->neis[j].idx)];
            const float pos[3] = {other.x, other.y, other.z}, vel[3] = {other.vx, 0.0f, other.vz},
                        dvel[3] = {other.dvx, 0.0f, other.dvz};
            sampler.AddCircle(pos, other.radius, vel, dvel);
        }
        for (int j = 0; j < agent->boundary.getSegmentCount(); ++j) {
            const float* s = agent->boundary.getSegment(j);
            if (dtTriArea2D(agent->npos, s, s + 3) < 0.0f) continue;
            sampler.AddSegment(s, s + 3);
        }
        sampler.Sample(agent->params.obstacleAvoidanceType, agent->desiredSpeed, agent->nvel);
    }

    // Move, then push overlapping bodies apart, on the compact positions and neighbour lists.
    for (std::size_t k = 0; k < walkers; ++k) {
        prefetch(k);
        const int i = m_walkers[k];
        dtCrowdAgent& agent = *crowd.getEditableAgent(i);
        Integrate(agent, dt);
        m_bodies[std::size_t(i)].x = agent.npos[0];
        m_bodies[std::size_t(i)].z = agent.npos[2];
        Near& near = m_near[std::size_t(i)];
        near.count = agent.nneis;
        for (int j = 0; j < agent.nneis; ++j) near.index[j] = agent.neis[j].idx;
    }
    // Each pass undoes a share of every overlap, while the walk adds overlap in proportion to the
    // step's length: a longer step gets as many more passes, so that bodies are pushed apart as
    // much per game second whatever the crowd's rate.
    const int passes =
        kCollisionPasses * std::clamp(int(std::ceil(dt / kCollisionPassTime - 0.01f)), 1, kMostPassRounds);
    for (int pass = 0; pass < passes; ++pass) {
        for (const int i : m_walkers) {
            Near& near = m_near[std::size_t(i)];
            const Body& self = m_bodies[std::size_t(i)];
            float dx = 0.0f, dz = 0.0f;
            float w = 0.0f;
            for (int j = 0; j < near.count; ++j) {
                const int other = near.index[j];
                const Body& e = m_bodies[std::size_t(other)];
                float diffx = self.x - e.x, diffz = self.z - e.z;
                float dist = diffx * diffx + diffz * diffz;
                const float reach = self.radius + e.radius;
                if (dist > reach * reach) continue;
                dist = std::sqrt(dist);
                float pen = reach - dist;
                if (dist < 0.0001f) {
                    // On top of each other: part along the sides of the way they want to go.
                    if (i > other) {
                        diffx = -self.dvz;
                        diffz = self.dvx;
                    } else {
                        diffx = self.dvz;
                        diffz = -self.dvx;
                    }
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolve;
                }
                dx += diffx * pen;
                dz += diffz * pen;
                w += 1.0f;
            }
            if (w > 0.0001f) {
                dx *= 1.0f / w;
                dz *= 1.0f / w;
            }
            near.dx = dx;
            near.dz = dz;
        }
        for (const int i : m_walkers) {
            const Near& near = m_near[std::size_t(i)];
            Body& e = m_bodies[std::size_t(i)];
            e.x += near.dx;
            e.z += near.dz;
        }
    }

    // Back onto the mesh along the corridor.
    for (std::size_t k = 0; k < walkers; ++k) {
        prefetch(k);
        const int i = m_walkers[k];
        dtCrowdAgent& agent = *crowd.getEditableAgent(i);
        Body& e = m_bodies[std::size_t(i)];
        agent.npos[0] = e.x;
        agent.npos[2] = e.z;
        const Near& near = m_near[std::size_t(i)];
        dtVset(agent.disp, near.dx, 0.0f, near.dz);  // the last push, which tells whether it may rest
        MoveCorridorPosition(agent.corridor, agent.npos, *query, filter);
        dtVcopy(agent.npos, agent.corridor.getPos());
        if (!FollowsPath(agent)) {
            agent.corridor.reset(agent.corridor.getFirstPoly(), agent.npos);
            agent.partial = false;
        }
        e.x = agent.npos[0];
        e.y = agent.npos[1];
        e.z = agent.npos[2];
        e.vx = agent.vel[0];
        e.vz = agent.vel[2];
    }
}

}  // namespace platform
