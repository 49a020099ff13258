/*
 * Decides whether two world-space spheres, boxes or capsules overlap, and gives their axis-aligned
 * bounds. The WorldShape factories clean up sizes and rotation, and the pair tests rely on that.
 * ShapesOverlap puts a pair in kind order and picks the one test for it; box against box uses
 * separating axes, the other pairs compare a squared distance with a squared radius, which needs
 * no square root. Touching counts as overlap. The functions share no state.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

namespace {

// Squared distance from a point to a box given in its own frame (centred at the origin).
float SquaredDistanceToLocalBox(const glm::vec3& p, const glm::vec3& half) {
    // An axis on which the point lies within the box adds nothing, so a point inside gives 0. With
    // half (1,1,1), p (3,0,-2) gives d (2,0,1) and a result of 5.
    glm::vec3 d = glm::max(glm::abs(p) - half, glm::vec3(0.0f));
    return glm::dot(d, d);
}

glm::vec3 ToBoxLocal(const WorldShape& box, const glm::vec3& p) {
    // The transpose undoes the rotation only because the axes are perpendicular and of unit
    // length, which WorldShape::Box ensures by normalizing the quaternion.
    return glm::transpose(box.axes) * (p - box.center);
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    glm::vec3 d = a.center - b.center;
    float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
    float d2 = SquaredDistanceToLocalBox(ToBoxLocal(box, sphere.center), box.halfExtents);
    return d2 <= sphere.radius * sphere.radius;
}

bool SphereCapsule(const WorldShape& sphere, const WorldShape& capsule) {
    glm::vec3 c = ClosestPointOnSegment(sphere.center, capsule.segmentA, capsule.segmentB);
    glm::vec3 d = sphere.center - c;
    float r = sphere.radius + capsule.radius;
    return glm::dot(d, d) <= r * r;
}

// Separating axis test for two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    constexpr float kEpsilon = 1e-6f;
    glm::mat3 r;
    glm::mat3 absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Row i, column j of the usual rotation matrix from b's frame to a's: how far b's axis
            // j points along a's axis i. All later projections reuse these products.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;  // keeps near-parallel edges from false separation
        }
    glm::vec3 tw = b.center - a.center;
    glm::vec3 t(glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2]));
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    // Face axes of a. For cubes of half extent 1, b turned 45° about z, rb along x is about 1.414;
    // centres 2.5 apart along x exceed 1 + 1.414, so they are separate.
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float rb = eb[j];
        float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) > ra + rb) return false;
    }
    // The nine cross products of an edge of a with an edge of b catch boxes that pass edge to
    // edge, which no face axis separates. The products are not normalized; their length scales
    // both sides of the comparison alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(proj) > ra + rb) return false;
        }
    }
    return true;
}

bool BoxCapsule(const WorldShape& box, const WorldShape& capsule) {
    glm::vec3 a = ToBoxLocal(box, capsule.segmentA);
    glm::vec3 b = ToBoxLocal(box, capsule.segmentB);
    float r2 = capsule.radius * capsule.radius;
    // The distance from a point moving along the segment to a convex box is convex in the segment
    // parameter, so a golden-section search finds its minimum.
    auto dist2 = [&](float s) { return SquaredDistanceToLocalBox(a + (b - a) * s, box.halfExtents); };
    // The search below samples only inside the segment, so the ends are tested on their own first.
    if (dist2(0.0f) <= r2 || dist2(1.0f) <= r2) return true;
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kInvPhi * (hi - lo);
    float x2 = lo + kInvPhi * (hi - lo);
    float f1 = dist2(x1);
    float f2 = dist2(x2);
    // Each pass keeps about 0.618 of the interval, so 48 passes narrow it to about 1e-10 of the
    // segment. Most overlaps need fewer, as the first sample within the radius ends the search.
    for (int i = 0; i < 48; ++i) {
        if (f1 <= r2 || f2 <= r2) return true;
        // The minimum cannot lie beyond x2 here. The golden ratio lets the old x1 serve as the new
        // x2 (0.382 = 0.618 × 0.618 on the first pass), so a pass costs one new distance.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = dist2(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = dist2(x2);
        }
    }
    return std::min(f1, f2) <= r2;
}

// Closest points between two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentSquaredDistance(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                    const glm::vec3& q2) {
    constexpr float kEpsilon = 1e-12f;
    glm::vec3 d1 = q1 - p1;
    glm::vec3 d2 = q2 - p2;
    glm::vec3 r = p1 - p2;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    // Segments with a squared length up to kEpsilon are treated as points, which keeps the
    // divisions by a and e below from dividing by almost zero.
    if (a <= kEpsilon && e <= kEpsilon) {
        return glm::dot(r, r);
    }
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no unique closest pair, so s starts at 0 and t is fitted to
            // it.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the second segment it is clamped, and s must be found again for that
            // end. For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), t is -0.5 and becomes 0, s is 0.25,
            // and the squared distance is 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    glm::vec3 c1 = p1 + d1 * s;
    glm::vec3 c2 = p2 + d2 * t;
    glm::vec3 d = c1 - c2;
    return glm::dot(d, d);
}

bool CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    float r = a.radius + b.radius;
    return SegmentSegmentSquaredDistance(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= r * r;
}

}  // namespace

bool Aabb::IsFinite() const { return Finite(min) && Finite(max); }

WorldShape WorldShape::Sphere(const glm::vec3& center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    // A negative radius becomes 0, leaving a point; NaN passes through std::max here and is left
    // for IsFinite to find.
    s.radius = std::max(radius, 0.0f);
    return s;
}

WorldShape WorldShape::Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axes = glm::mat3_cast(glm::normalize(rotation));
    s.halfExtents = glm::max(glm::abs(halfExtents), glm::vec3(0.0f));
    return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = (a + b) * 0.5f;
    s.segmentA = a;
    s.segmentB = b;
    s.radius = std::max(radius, 0.0f);
    return s;
}

Aabb WorldShape::Bounds() const {
    switch (kind) {
        case ShapeKind::Sphere:
            return {center - glm::vec3(radius), center + glm::vec3(radius)};
        case ShapeKind::Box: {
            // Each turned half edge adds its absolute reach on every world axis. Half extents
            // (2,1,1) turned 90° about z give (1,2,1).
            glm::vec3 extent = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                               glm::abs(axes[2]) * halfExtents.z;
            return {center - extent, center + extent};
        }
        case ShapeKind::Capsule:
            return {glm::min(segmentA, segmentB) - glm::vec3(radius), glm::max(segmentA, segmentB) + glm::vec3(radius)};
    }
    return {center, center};
}

// Tests the fields of all kinds, so those a factory leaves unset must have finite defaults.
bool WorldShape::IsFinite() const {
    return Finite(center) && Finite(halfExtents) && std::isfinite(radius) && Finite(segmentA) &&
           Finite(segmentB) && Finite(axes[0]) && Finite(axes[1]) && Finite(axes[2]);
}

glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of no length would divide 0 by 0 below.
    if (len2 <= 0.0f) return a;
    // Clamping keeps the result on the segment: from (0,0,0) to (4,0,0), p (6,1,0) gives 24 / 16 =
    // 1.5, cut to 1, the far end.
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    // Order the pair so each combination has one implementation.
    if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) return ShapesOverlap(b, a);
    switch (a.kind) {
        case ShapeKind::Sphere:
            switch (b.kind) {
                case ShapeKind::Sphere: return SphereSphere(a, b);
                case ShapeKind::Box: return SphereBox(a, b);
                case ShapeKind::Capsule: return SphereCapsule(a, b);
            }
            break;
        case ShapeKind::Box:
            // After the ordering b cannot be a sphere, so anything but a box is a capsule.
            return b.kind == ShapeKind::Box ? BoxBox(a, b) : BoxCapsule(a, b);
        case ShapeKind::Capsule:
            return CapsuleCapsule(a, b);
    }
    return false;
}

}  // namespace platform
