// The crowd's own velocity sampler against the crowd library's obstacle-avoidance query it replaces:
// on the same neighbours, walls and settings both must choose the same velocity.

#include "platform/navigation/VelocitySampler.h"

#include "DetourObstacleAvoidance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

using namespace platform;

namespace {

struct Quality {
    const char* name;
    unsigned char divisions, rings, depth;
};

class VelocitySamplerScenes : public ::testing::TestWithParam<Quality> {};

dtObstacleAvoidanceParams ParamsOf(const Quality& q) {
    dtObstacleAvoidanceParams p = VelocitySampler::DefaultQuality(2);
    p.adaptiveDivs = q.divisions;
    p.adaptiveRings = q.rings;
    p.adaptiveDepth = q.depth;
    return p;
}

// Random jams: up to six bodies around the agent (some overlapping it, some standing, some walking
// at it), up to four walls (some through where it stands), and a desired velocity that is now and
// then zero. A scene whose best candidates tie to within rounding may go either way, so a few
// scenes may differ; nearly all must match exactly. (Only odd divisions: with an even number the
// library's query leaves one candidate of each ring unset and scores whatever it held.)
TEST_P(VelocitySamplerScenes, ChoosesTheVelocityTheLibrarysQueryChooses) {
    const dtObstacleAvoidanceParams params = ParamsOf(GetParam());
    VelocitySampler sampler;
    sampler.SetQuality(1, params);
    std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> library(
        dtAllocObstacleAvoidanceQuery(), dtFreeObstacleAvoidanceQuery);
    ASSERT_TRUE(library && library->init(6, 8));

    std::mt19937 random(20261224u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto around = [&](float low, float high) {
        const float angle = unit(random) * 6.2831853f, r = low + (high - low) * unit(random);
        return std::pair{r * std::cos(angle), r * std::sin(angle)};
    };
    constexpr int kScenes = 3000;
    constexpr float kSpeed = 3.5f, kRadius = 0.5f;
    int same = 0;
    float worst = 0.0f;
    std::string worstScene;
    for (int scene = 0; scene < kScenes; ++scene) {
        const float pos[3] = {10.0f * unit(random), 0.0f, -5.0f * unit(random)};
        auto [vx, vz] = around(0.0f, kSpeed);
        auto [dx, dz] = scene % 10 == 0 ? std::pair{0.0f, 0.0f} : around(0.5f, kSpeed);
        const float vel[3] = {vx, 0.0f, vz}, dvel[3] = {dx, 0.0f, dz};
        sampler.Begin(pos, kRadius, vel, dvel);
        library->reset();
        const int circles = int(unit(random) * 7.0f);
        for (int c = 0; c < circles; ++c) {
            auto [ox, oz] = around(0.3f, 3.5f);
            auto [ovx, ovz] = unit(random) < 0.4f ? std::pair{0.0f, 0.0f} : around(0.0f, kSpeed);
            auto [odx, odz] = around(0.0f, kSpeed);
            const float p[3] = {pos[0] + ox, 0.0f, pos[2] + oz}, v[3] = {ovx, 0.0f, ovz}, d[3] = {odx, 0.0f, odz};
            sampler.AddCircle(p, kRadius, v, d);
            library->addCircle(p, kRadius, v, d);
        }
        const int walls = int(unit(random) * 5.0f);
        for (int w = 0; w < walls; ++w) {
            auto [ax, az] = around(0.0f, 3.0f);
            auto [bx, bz] = around(0.5f, 4.0f);
            const float p[3] = {pos[0] + ax, 0.0f, pos[2] + az};
            // Now and then a wall through where the agent stands.
            const float q[3] = {w == 0 && scene % 7 == 0 ? 2.0f * pos[0] - p[0] : p[0] + bx, 0.0f,
                                w == 0 && scene % 7 == 0 ? 2.0f * pos[2] - p[2] : p[2] + bz};
            sampler.AddSegment(p, q);
            library->addSegment(p, q);
        }
        float ours[3], theirs[3];
        sampler.Sample(1, kSpeed, ours);
        library->sampleVelocityAdaptive(pos, kRadius, kSpeed, vel, dvel, theirs, &params);
        EXPECT_EQ(ours[1], 0.0f);
        const float off = std::hypot(ours[0] - theirs[0], ours[2] - theirs[2]);
        if (off < 1e-4f) ++same;
        if (off > worst) {
            worst = off;
            worstScene = "scene " + std::to_string(scene) + ": ours " + std::to_string(ours[0]) + "," +
                         std::to_string(ours[2]) + " theirs " + std::to_string(theirs[0]) + "," + std::to_string(theirs[2]);
        }
    }
    RecordProperty("matching_scenes", same);
    EXPECT_GE(same, kScenes * 99 / 100) << worstScene;
    // The largest step between candidates: the ring spacing of the first round.
    EXPECT_LE(worst, 2.0f * kSpeed * 0.5f) << worstScene;
}

INSTANTIATE_TEST_SUITE_P(Qualities, VelocitySamplerScenes,
                         ::testing::Values(Quality{"Low", 5, 2, 1}, Quality{"Medium", 5, 2, 2},
                                           Quality{"Default", 7, 2, 2}, Quality{"High", 7, 3, 3},
                                           Quality{"OneRingDeep", 9, 1, 4}),
                         [](const ::testing::TestParamInfo<Quality>& info) { return std::string(info.param.name); });

}  // namespace
