#pragma once
// The crowd's obstacle avoidance: picks the velocity an agent walks at so that it keeps clear of its
// neighbours' bodies and of the walls near it, close to where it wants to go and to how it moves now.
//
// Candidates are laid out in rings around a centre biased toward the desired velocity, aligned with
// it; the best is the centre of the next, half as wide, round. A candidate's penalty grows with its
// distance from the desired and from the current velocity, with how soon it runs into a body or a
// wall (bodies judged by reciprocal velocities: each side takes half the turn), and with how much it
// passes neighbours on the side they are not heading for. This is the crowd library's adaptive
// sampling with its weights; here the candidates of a round are scored together, one obstacle at a
// time across all of them, on data laid out for that loop and with no early outs in between, which
// is several times cheaper than scoring them one by one. The dense melee behind a battle's front
// samples for hundreds of jammed walkers every update.

#include <cstdint>

struct dtObstacleAvoidanceParams;

namespace platform {

class VelocitySampler {
public:
    static constexpr int kMaxCircles = 8;    // the crowd passes its six nearest neighbours
    static constexpr int kMaxSegments = 8;   // walls beyond these are ignored, as the library's query did
    static constexpr int kQualities = 4;

    /// The crowd's settings of an avoidance quality (0..kQualities-1, from few candidates to many),
    /// in the crowd library's terms; a sampler starts with these.
    static dtObstacleAvoidanceParams DefaultQuality(int quality);
    VelocitySampler();
    /// Sampling settings of one avoidance quality (0..kQualities-1); divisions and rings are
    /// clamped to 1..kMaxDivisions and 1..kMaxRings, depth to 1..8.
    void SetQuality(int quality, const dtObstacleAvoidanceParams& params);

    /// Starts the query of one agent: position, body radius, current and desired velocity (x and z
    /// are read, y is ignored). Forgets the obstacles of the query before.
    void Begin(const float* pos, float radius, const float* vel, const float* dvel);
    /// A neighbour's body: position, radius, velocity and desired velocity.
    void AddCircle(const float* pos, float radius, const float* vel, const float* dvel);
    /// A wall segment from p to q.
    void AddSegment(const float* p, const float* q);
    /// The chosen velocity (at most maxSpeed, y 0) into nvel.
    void Sample(int quality, float maxSpeed, float* nvel) const;

    int CircleCount() const { return m_circleCount; }
    int SegmentCount() const { return m_segmentCount; }

private:
    static constexpr int kMaxDivisions = 16;
    static constexpr int kMaxRings = 4;
    static constexpr int kBatch = 16;  // candidates scored together
    static constexpr int kMaxPattern = kMaxDivisions * kMaxRings + 1;
    static constexpr int kPatternRoom = (kMaxPattern + kBatch - 1) / kBatch * kBatch;

    struct Quality {
        float velBias = 0.5f, weightDesVel = 2.0f, weightCurVel = 0.75f, weightSide = 0.75f, weightToi = 2.5f,
              horizTime = 2.5f;
        int depth = 1;
        int count = 1;  // candidates of one round
        // The ring pattern for a desired direction along +x: the centre first.
        float x[kMaxPattern] = {}, z[kMaxPattern] = {};
    };
    struct Circle {
        float sx, sz;    // from the agent to the neighbour
        float reach;     // |s|^2 - (r + r')^2: below 0 while the bodies overlap
        float wx, wz;    // the agent's velocity plus the neighbour's
        float dpx, dpz;  // toward the neighbour (x and z of the unit vector in 3D)
        float npx, npz;  // the side to pass it on
    };
    struct Segment {
        float vx, vz;    // p to q
        float wx, wz;    // p to the agent
        float across;    // v x w, the same for every candidate
        bool touch;      // the agent stands on it
    };

    void Score(const Quality& q, int count, const float* x, const float* z, float invVmax, float limit2,
               float* penalty) const;

    Quality m_qualities[kQualities];
    float m_pos[2] = {}, m_vel[2] = {}, m_dvel[2] = {};  // x and z
    float m_height = 0.0f;
    float m_radius = 0.0f;
    Circle m_circles[kMaxCircles];
    Segment m_segments[kMaxSegments];
    int m_circleCount = 0;
    int m_segmentCount = 0;
};

}  // namespace platform
