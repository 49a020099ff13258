#include "platform/navigation/VelocitySampler.h"

#include "DetourObstacleAvoidance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform {

namespace {

constexpr float kStill = 0.0001f;   // relative speeds below this never meet
constexpr float kParallel = 1e-6f;  // a way this close to parallel never crosses a wall
constexpr float kTouch = 0.01f;     // an agent this close to a wall stands on it

}  // namespace

dtObstacleAvoidanceParams VelocitySampler::DefaultQuality(int quality) {
    // The crowd library's weights, centred half way to the desired velocity. The default quality
    // (2) refines its best candidate once: the sampling of the walkers jammed behind a melee is
    // most of a large battle's navigation, and a third round hardly kept their bodies further apart.
    constexpr unsigned char divisions[kQualities] = {5, 5, 7, 7}, rings[kQualities] = {2, 2, 2, 3},
                            depth[kQualities] = {1, 2, 2, 3};
    const int q = std::clamp(quality, 0, kQualities - 1);
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = divisions[q];
    p.adaptiveRings = rings[q];
    p.adaptiveDepth = depth[q];
    return p;
}

VelocitySampler::VelocitySampler() {
    for (int q = 0; q < kQualities; ++q) SetQuality(q, DefaultQuality(q));
}

void VelocitySampler::SetQuality(int quality, const dtObstacleAvoidanceParams& params) {
    if (quality < 0 || quality >= kQualities) return;
    Quality& q = m_qualities[quality];
    q.velBias = params.velBias;
    q.weightDesVel = params.weightDesVel;
    q.weightCurVel = params.weightCurVel;
    q.weightSide = params.weightSide;
    q.weightToi = params.weightToi;
    q.horizTime = params.horizTime;
    q.depth = std::clamp(int(params.adaptiveDepth), 1, 8);
    const int divisions = std::clamp(int(params.adaptiveDivs), 1, kMaxDivisions);
    const int rings = std::clamp(int(params.adaptiveRings), 1, kMaxRings);

    // Each ring starts on the desired direction (every second ring half a step turned) and steps
    // out to both sides, outer rings first, as the library lays them (with an even number of
    // divisions the library leaves the ring's last candidate unset; here it is the one opposite).
    const float step = 2.0f * std::numbers::pi_v<float> / float(divisions);
    const float cs = std::cos(step), sn = std::sin(step);
    const float start[2][2] = {{1.0f, 0.0f}, {std::cos(step * 0.5f), std::sin(step * 0.5f)}};
    int n = 0;
    q.x[n] = 0.0f;
    q.z[n] = 0.0f;
    ++n;
    for (int ring = 0; ring < rings; ++ring) {
        const float r = float(rings - ring) / float(rings);
        q.x[n] = start[ring % 2][0] * r;
        q.z[n] = start[ring % 2][1] * r;
        int right = n, left = n;
        ++n;
        for (int i = 1; i < divisions - 1; i += 2) {
            q.x[n] = q.x[right] * cs + q.z[right] * sn;
            q.z[n] = -q.x[right] * sn + q.z[right] * cs;
            q.x[n + 1] = q.x[left] * cs - q.z[left] * sn;
            q.z[n + 1] = q.x[left] * sn + q.z[left] * cs;
            right = n;
            left = n + 1;
            n += 2;
        }
        if ((divisions & 1) == 0) {
            q.x[n] = q.x[left] * cs - q.z[left] * sn;
            q.z[n] = q.x[left] * sn + q.z[left] * cs;
            ++n;
        }
    }
    q.count = n;
}

void VelocitySampler::Begin(const float* pos, float radius, const float* vel, const float* dvel) {
    m_pos[0] = pos[0];
    m_pos[1] = pos[2];
    m_height = pos[1];
    m_vel[0] = vel[0];
    m_vel[1] = vel[2];
    m_dvel[0] = dvel[0];
    m_dvel[1] = dvel[2];
    m_radius = radius;
    m_circleCount = 0;
    m_segmentCount = 0;
}

void VelocitySampler::AddCircle(const float* pos, float radius, const float* vel, const float* dvel) {
    if (m_circleCount == kMaxCircles) return;
    Circle& c = m_circles[m_circleCount++];
    c.sx = pos[0] - m_pos[0];
    c.sz = pos[2] - m_pos[1];
    const float r = m_radius + radius;
    c.reach = c.sx * c.sx + c.sz * c.sz - r * r;
    c.wx = m_vel[0] + vel[0];
    c.wz = m_vel[1] + vel[2];
    // Pass a neighbour on the side that its desired velocity, relative to ours, turns away from.
    const float sy = pos[1] - m_height;
    const float len = std::sqrt(c.sx * c.sx + sy * sy + c.sz * c.sz);
    const float inv = len > 0.0f ? 1.0f / len : 0.0f;
    c.dpx = c.sx * inv;
    c.dpz = c.sz * inv;
    const float dvx = dvel[0] - m_dvel[0], dvz = dvel[2] - m_dvel[1];
    const float turn = dvx * c.dpz - c.dpx * dvz;
    if (turn < 0.01f) {
        c.npx = -c.dpz;
        c.npz = c.dpx;
    } else {
        c.npx = c.dpz;
        c.npz = -c.dpx;
    }
}

void VelocitySampler::AddSegment(const float* p, const float* q) {
    if (m_segmentCount == kMaxSegments) return;
    Segment& s = m_segments[m_segmentCount++];
    s.vx = q[0] - p[0];
    s.vz = q[2] - p[2];
    s.wx = m_pos[0] - p[0];
    s.wz = m_pos[1] - p[2];
    s.across = s.vz * s.wx - s.vx * s.wz;
    const float length2 = s.vx * s.vx + s.vz * s.vz;
    float t = length2 > 0.0f ? (s.vx * s.wx + s.vz * s.wz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = p[0] + t * s.vx - m_pos[0], ez = p[2] + t * s.vz - m_pos[1];
    s.touch = ex * ex + ez * ez < kTouch * kTouch;
}

void VelocitySampler::Score(const Quality& q, int count, const float* x, const float* z, float invVmax, float limit2,
                            float* penalty) const {
    const float invHoriz = 1.0f / q.horizTime;
    const float sideScale = m_circleCount > 0 ? q.weightSide / float(m_circleCount) : 0.0f;
    for (int begin = 0; begin < count; begin += kBatch) {
        const float* bx = x + begin;
        const float* bz = z + begin;
        float side[kBatch], toi[kBatch];
        for (int l = 0; l < kBatch; ++l) {
            side[l] = 0.0f;
            toi[l] = q.horizTime;
        }
        for (int c = 0; c < m_circleCount; ++c) {
            const Circle& o = m_circles[c];
            for (int l = 0; l < kBatch; ++l) {
                // Reciprocal: the neighbour is expected to take half of the turn.
                const float ux = 2.0f * bx[l] - o.wx, uz = 2.0f * bz[l] - o.wz;
                const float s = std::min((o.dpx * ux + o.dpz * uz) * 0.5f + 0.5f, (o.npx * ux + o.npz * uz) * 2.0f);
                side[l] += std::min(std::max(s, 0.0f), 1.0f);
                const float a = ux * ux + uz * uz;
                const float b = ux * o.sx + uz * o.sz;
                const float d = b * b - a * o.reach;
                const float rd = std::sqrt(std::max(d, 0.0f));
                const float inva = 1.0f / std::max(a, kStill);
                float enter = (b - rd) * inva;
                const float leave = (b + rd) * inva;
                // Overlapping already: the sooner the way out, the better.
                enter = ((enter < 0.0f) & (leave > 0.0f)) ? -enter * 0.5f : enter;
                const bool hit = (a >= kStill) & (d >= 0.0f) & (enter >= 0.0f);
                toi[l] = hit ? std::min(toi[l], enter) : toi[l];
            }
        }
        for (int g = 0; g < m_segmentCount; ++g) {
            const Segment& s = m_segments[g];
            if (s.touch) {
                // Standing on the wall: every way but off it runs into it at once.
                const float nx = -s.vz, nz = s.vx;
                for (int l = 0; l < kBatch; ++l) toi[l] = (nx * bx[l] + nz * bz[l]) >= 0.0f ? 0.0f : toi[l];
                continue;
            }
            for (int l = 0; l < kBatch; ++l) {
                const float d = bz[l] * s.vx - bx[l] * s.vz;
                const bool crosses = std::abs(d) >= kParallel;
                const float invd = 1.0f / (crosses ? d : 1.0f);
                const float t = s.across * invd;
                const float u = (bz[l] * s.wx - bx[l] * s.wz) * invd;
                // Walls count at half the time: agents turn from them less than from each other.
                const bool hit = crosses & (t >= 0.0f) & (t <= 1.0f) & (u >= 0.0f) & (u <= 1.0f);
                toi[l] = hit ? std::min(toi[l], t * 2.0f) : toi[l];
            }
        }
        float* out = penalty + begin;
        for (int l = 0; l < kBatch; ++l) {
            const float dx = bx[l] - m_dvel[0], dz = bz[l] - m_dvel[1];
            const float cx = bx[l] - m_vel[0], cz = bz[l] - m_vel[1];
            const float vpen = q.weightDesVel * (std::sqrt(dx * dx + dz * dz) * invVmax);
            const float vcpen = q.weightCurVel * (std::sqrt(cx * cx + cz * cz) * invVmax);
            const float tpen = q.weightToi * (1.0f / (0.1f + toi[l] * invHoriz));
            const float p = vpen + vcpen + sideScale * side[l] + tpen;
            const bool allowed = (bx[l] * bx[l] + bz[l] * bz[l] <= limit2) & (begin + l < count);
            out[l] = allowed ? p : std::numeric_limits<float>::infinity();
        }
    }
}

void VelocitySampler::Sample(int quality, float maxSpeed, float* nvel) const {
    const Quality& q = m_qualities[std::clamp(quality, 0, kQualities - 1)];
    const float invVmax = maxSpeed > 0.0f ? 1.0f / maxSpeed : FLT_MAX;
    const float limit2 = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);

    // The pattern turned onto the desired direction (none: every candidate is the centre).
    float dx = m_dvel[0], dz = m_dvel[1];
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0.0f) {
        dx /= len;
        dz /= len;
    }
    float rx[kMaxPattern], rz[kMaxPattern];
    for (int i = 0; i < q.count; ++i) {
        rx[i] = q.x[i] * dx - q.z[i] * dz;
        rz[i] = q.x[i] * dz + q.z[i] * dx;
    }

    float radius = maxSpeed * (1.0f - q.velBias);
    float resx = m_dvel[0] * q.velBias, resz = m_dvel[1] * q.velBias;
    alignas(64) float cx[kPatternRoom], cz[kPatternRoom], penalty[kPatternRoom];
    for (int i = q.count; i < kPatternRoom; ++i) cx[i] = cz[i] = 0.0f;  // the batch's spare lanes
    for (int round = 0; round < q.depth; ++round) {
        for (int i = 0; i < q.count; ++i) {
            cx[i] = resx + rx[i] * radius;
            cz[i] = resz + rz[i] * radius;
        }
        Score(q, q.count, cx, cz, invVmax, limit2, penalty);
        float best = FLT_MAX;
        float bx = 0.0f, bz = 0.0f;
        for (int i = 0; i < q.count; ++i) {
            if (penalty[i] < best) {
                best = penalty[i];
                bx = cx[i];
                bz = cz[i];
            }
        }
        resx = bx;
        resz = bz;
        radius *= 0.5f;
    }
    nvel[0] = resx;
    nvel[1] = 0.0f;
    nvel[2] = resz;
}

}  // namespace platform
