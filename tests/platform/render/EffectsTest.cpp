// Particle systems and trails run in game time, with or without a GPU.
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The fixed seed makes any random choice repeatable from run to run. Flags are set after the
    // component is added, so tests that need particles call Play or Emit themselves.
    ParticleSystem& Make(bool playOnAwake = false) {
        GameObject& go = GameObject::Create("Effect");
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.SetRandomSeed(7);
        return ps;
    }
    Engine engine;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAndParticlesDieAtTheEndOfTheirLives) {
    ParticleSystem& ps = Make();
    ps.duration = 2.0f;
    ps.startLifetime = {0.5f, 0.5f};
    ps.bursts = {{0.5f, 5}, {0.0f, 20}};  // out of order on purpose
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 20u) << "the time-0 burst shows in the frame Play is called";
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 20u);
    ps.Simulate(0.3f);  // t = 0.55: the first burst has died, the second fired
    EXPECT_EQ(ps.ParticleCount(), 5u);
    EXPECT_TRUE(ps.IsPlaying());
    ps.Simulate(1.5f);
    EXPECT_FALSE(ps.IsPlaying()) << "a non-looping system stops after its duration";
    EXPECT_FALSE(ps.IsAlive());
}

// Lifetimes of 10 seconds keep deaths out of the count. Two bursts of 4 plus 60 by rate give 68; a
// third burst at the two-second mark would give 72 and fail the tolerance of 1.
TEST_F(ParticleSystemTest, RateOverTimeEmitsSteadilyAndLoopingRepeatsBursts) {
    ParticleSystem& ps = Make();
    ps.looping = true;
    ps.duration = 1.0f;
    ps.startLifetime = {10.0f, 10.0f};
    ps.rateOverTime = 30.0f;
    ps.bursts = {{0.0f, 4}};
    ps.Play();
    for (int i = 0; i < 120; ++i) ps.Simulate(1.0f / 60.0f);  // two seconds
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 4 + 30 * 2 + 4, 1.0);
    // Over the cap nothing new is born, neither by rate nor by hand.
    ps.maxParticles = 50;
    const std::size_t before = ps.ParticleCount();
    // Lowering the cap to 50 does not remove the particles already above it, so the count stays
    // put.
    ps.Simulate(1.0f);
    EXPECT_EQ(ps.ParticleCount(), before);
    ps.Emit(100);
    EXPECT_EQ(ps.ParticleCount(), before);
}

// A cone with no angle and no radius shoots straight up, so after one second the speed is 10 -
// 9.81 = 0.19.
TEST_F(ParticleSystemTest, ParticlesFlyUnderGravityAndStopFreezesEmissionOnly) {
    ParticleSystem& ps = Make();
    ps.shape = ParticleShape::Cone;
    ps.shapeAngle = 0.0f;
    ps.shapeRadius = 0.0f;
    ps.startSpeed = {10.0f, 10.0f};
    ps.gravityModifier = 1.0f;
    ps.startLifetime = {5.0f, 5.0f};
    ps.rateOverTime = 100.0f;
    ps.duration = 5.0f;
    ps.Emit(1);
    ps.Simulate(1.0f);
    // p refers into the particle list, so it is read before Play and further steps can change that
    // list.
    const Particle& p = ps.Particles().front();
    EXPECT_NEAR(p.velocity.y, 10.0f - 9.81f, 1e-3f);
    EXPECT_GT(p.position.y, 0.0f);
    EXPECT_EQ(ps.ParticleCount(), 1u) << "not playing: only what was emitted by hand";
    ps.Play();
    ps.Simulate(0.1f);
    EXPECT_GT(ps.ParticleCount(), 5u);
    ps.Stop();
    const std::size_t live = ps.ParticleCount();
    // Particles live 5 seconds and the oldest is about 1.2 seconds old, so a steady count means no
    // births rather than births balancing deaths.
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), live);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, RunsInScaledGameTimeAndCanDestroyItselfWhenDone) {
    ParticleSystem& ps = Make(true);
    ps.startLifetime = {0.5f, 0.5f};
    ps.duration = 0.1f;
    ps.bursts = {{0.0f, 10}};
    ps.stopAction = ParticleStopAction::Destroy;
    ps.Play();
    // The component goes away with its object, so the end of the test asks this reference instead
    // of touching ps.
    Ref<GameObject> object = ps.GetGameObject();
    Time::SetTimeScale(0.0f);
    engine.StepFrames(120);
    // Must stop the test on failure, since the next line uses ps.
    ASSERT_TRUE(object);
    EXPECT_EQ(ps.ParticleCount(), 10u) << "frozen at time scale 0";
    Time::SetTimeScale(1.0f);
    engine.StepFrames(60);
    EXPECT_FALSE(object) << "destroyed once stopped with no particle left";
}

class TrailRendererTest : public ::testing::Test {
protected:
    // The engine is declared before the two references, so it exists when the object and its trail
    // are created.
    TrailRendererTest() : go(GameObject::Create("Arrow")), trail(go.AddComponent<TrailRenderer>()) {}
    Engine engine;
    GameObject& go;
    TrailRenderer& trail;
};

// Ten steps of 0.05 seconds stay within the 0.5-second point life, and each move of 0.5 exceeds
// the minimum distance of 0.1, so each step leaves a point.
TEST_F(TrailRendererTest, RecordsTheWayTravelledAndForgetsOldPoints) {
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        go.GetTransform().SetPosition({0, 0, i * 0.5f});
        engine.Step(0.05f);
    }
    EXPECT_EQ(trail.PositionCount(), 10u);
    EXPECT_EQ(trail.GetPosition(trail.PositionCount() - 1), glm::vec3(0, 0, 4.5f)) << "the head follows the object";
    EXPECT_LT(trail.PointAge(trail.PositionCount() - 1), trail.PointAge(0));
    // Small steps move the head instead of adding points.
    go.GetTransform().SetPosition({0, 0, 4.52f});
    // The moves to 4.52 and 4.54 are both within 0.1 of the point at 4.5, so the head shifts
    // without the trail growing.
    engine.Step(0.05f);
    go.GetTransform().SetPosition({0, 0, 4.54f});
    engine.Step(0.05f);
    EXPECT_EQ(trail.GetPosition(trail.PositionCount() - 1), glm::vec3(0, 0, 4.54f));
    EXPECT_LE(trail.PositionCount(), 10u);

    trail.emitting = false;
    engine.StepSeconds(0.6f);
    EXPECT_EQ(trail.PositionCount(), 0u) << "without emission every point fades out";
    trail.emitting = true;
    // Emission resumes with a point at the object's place even though it has not moved.
    engine.Step(0.05f);
    EXPECT_EQ(trail.PositionCount(), 1u);
    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0u);
}

}  // namespace
