// One walker's velocity sampling in a jam, by the crowd's own sampler and by the crowd library's
// obstacle-avoidance query it replaced, on the same scenes: six bodies around the walker (some
// overlapping it, some walking at it), now and then a wall, the default avoidance quality (seven
// divisions, two rings, two rounds). One iteration samples all 256 scenes; "per_sample" is one
// walker's sampling.

#include "platform/navigation/VelocitySampler.h"

#include "DetourObstacleAvoidance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using platform::VelocitySampler;

// Feeds identical random scenes to two velocity samplers so that their times can be compared. Jams
// builds the scenes before timing starts, and each benchmark then loads one scene at a time into a
// single reused sampler, obstacles first, and asks for a velocity. Points and velocities are three
// floats with y at zero, packed side by side so that c, c + 3 and c + 6 can be passed as pointers.
// Report turns the total time into the time per scene.
struct Scene {
    float pos[3], vel[3], dvel[3];
    float circles[6][9];  // position, velocity, desired velocity
    int walls = 0;
    float wall[2][6];
};

constexpr float kRadius = 0.5f, kSpeed = 3.5f;

// The fixed seed gives both benchmarks the same scenes. Adding, removing or reordering a draw
// changes everything drawn after it, and so makes new figures incomparable with earlier ones.
std::vector<Scene> Jams() {
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Writes a ground-plane vector with a random direction and a length between low and high.
    auto around = [&](float* out, float low, float high) {
        const float angle = unit(random) * 6.2831853f, r = low + (high - low) * unit(random);
        out[0] = r * std::cos(angle);
        out[1] = 0.0f;
        out[2] = r * std::sin(angle);
    };
    std::vector<Scene> scenes(256);
    for (Scene& s : scenes) {
        s.pos[0] = 20.0f * unit(random);
        s.pos[1] = 0.0f;
        s.pos[2] = 20.0f * unit(random);
        around(s.vel, 0.0f, 1.0f);
        around(s.dvel, 1.0f, kSpeed);
        for (float* c : s.circles) {
            // Two bodies of radius 0.5 touch at a distance of 1.0, so distances from 0.8 to 1.0,
            // about one body in six, overlap the walker.
            around(c, 0.8f, 2.0f);
            c[0] += s.pos[0];
            c[2] += s.pos[2];
            around(c + 3, 0.0f, 1.0f);
            around(c + 6, 0.0f, kSpeed);
        }
        // About 51 of the 256 scenes get walls, and then two. The end points are drawn either way,
        // so this choice does not shift the later draws.
        s.walls = unit(random) < 0.2f ? 2 : 0;
        for (float* w : s.wall) {
            around(w, 1.0f, 2.0f);
            around(w + 3, 1.0f, 2.0f);
            for (int k : {0, 2}) {
                w[k] += s.pos[k];
                w[3 + k] += s.pos[k];
            }
        }
    }
    return scenes;
}

// Call after the timing loop, when the iteration count is final. An iteration of 512 microseconds
// over 256 scenes reports 2 microseconds.
void Report(benchmark::State& state, std::size_t scenes) {
    state.counters["per_sample"] = benchmark::Counter(double(state.iterations()) * double(scenes),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_VelocitySamplingOurs(benchmark::State& state) {
    const std::vector<Scene> scenes = Jams();
    VelocitySampler sampler;
    for (auto _ : state) {
        for (const Scene& s : scenes) {
            sampler.Begin(s.pos, kRadius, s.vel, s.dvel);
            for (const float* c : s.circles) sampler.AddCircle(c, kRadius, c + 3, c + 6);
            for (int w = 0; w < s.walls; ++w) sampler.AddSegment(s.wall[w], s.wall[w] + 3);
            float nvel[3];
            // The 2 matches the DefaultQuality(2) given to the library, so both work at the same
            // quality.
            sampler.Sample(2, kSpeed, nvel);
            benchmark::DoNotOptimize(nvel);
        }
    }
    Report(state, scenes.size());
}

void BM_VelocitySamplingLibrary(benchmark::State& state) {
    const std::vector<Scene> scenes = Jams();
    const dtObstacleAvoidanceParams params = VelocitySampler::DefaultQuality(2);
    dtObstacleAvoidanceQuery* query = dtAllocObstacleAvoidanceQuery();
    // Room for 6 circles and 8 segments, which covers a scene's six bodies and at most two walls.
    // The library ignores obstacles beyond these limits.
    if (!query || !query->init(6, 8)) {
        dtFreeObstacleAvoidanceQuery(query);
        state.SkipWithError("the library's query did not start");
        return;
    }
    for (auto _ : state) {
        for (const Scene& s : scenes) {
            // Forgets the previous scene's obstacles. Without it the six circle slots would stay
            // full and later scenes would be sampled against the first one's bodies.
            query->reset();
            for (const float* c : s.circles) query->addCircle(c, kRadius, c + 3, c + 6);
            for (int w = 0; w < s.walls; ++w) query->addSegment(s.wall[w], s.wall[w] + 3);
            float nvel[3];
            query->sampleVelocityAdaptive(s.pos, kRadius, kSpeed, s.vel, s.dvel, nvel, &params);
            benchmark::DoNotOptimize(nvel);
        }
    }
    dtFreeObstacleAvoidanceQuery(query);
    Report(state, scenes.size());
}

BENCHMARK(BM_VelocitySamplingOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VelocitySamplingLibrary)->Unit(benchmark::kMicrosecond);

}  // namespace
