// The crowd steps at a rate of its own, whatever the frame rate: the same scene takes the same steps
// at 30 and 60 frames a second, and between steps every pose runs on along the last step's line.

#include "NavigationTestSupport.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

glm::vec2 Level(const glm::vec3& p) { return {p.x, p.z}; }

// The test field with its wall, and two groups of eight heading for each other round its west end,
// where they jam, avoid and push; one more stands in their way, stopped, and comes to rest.
struct Scene {
    Engine engine;
    NavigationWorld& world = engine.AddService<NavigationWorld>();
    std::vector<NavMeshAgent*> agents;

    Scene() {
        navigation_testing::AddWalledField(world);
        EXPECT_TRUE(world.Bake());
        for (int side = 0; side < 2; ++side) {
            const float toward = side == 0 ? 1.0f : -1.0f;
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 start{-9.0f + float(i % 4) * 1.2f, 0, -toward * (5.0f + float(i / 4) * 1.2f)};
                NavMeshAgent& agent = Add(start);
                agent.SetDestination({-8.0f, 0, toward * 6.0f});
            }
        }
        Add({-7.5f, 0, 0.0f}).SetStopped(true);
    }
    NavMeshAgent& Add(glm::vec3 position) {
        GameObject& go = GameObject::Create("Unit");
        go.GetTransform().SetPosition(position);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        agents.push_back(&agent);
        return agent;
    }
    std::vector<glm::vec2> Poses() const {
        std::vector<glm::vec2> poses;
        for (const NavMeshAgent* agent : agents) poses.push_back(Level(agent->GetTransform().GetPosition()));
        return poses;
    }
};

TEST(CrowdRate, TheSameSceneAtSixtyAndAtThirtyFramesASecondTakesTheSameSteps) {
    constexpr float kSeconds = 4.0f;
    struct Moment {
        unsigned steps;
        std::vector<glm::vec2> poses;
    };
    std::vector<Moment> atThirty;
    int avoided = 0;
    bool rested = false;
    {
        Scene scene;
        for (int frame = 0; frame < int(kSeconds * 30.0f); ++frame) {
            scene.engine.Step(1.0f / 30.0f);
            atThirty.push_back({scene.world.CrowdStepCount(), scene.Poses()});
            for (const NavMeshAgent* agent : scene.agents) avoided += scene.world.AgentAvoids(agent->GetAgentHandle());
            rested |= scene.world.RestingAgentCount() > 0;
        }
    }
    // The scene is one the avoidance, the pushes and resting all work on.
    EXPECT_GT(avoided, 0);
    EXPECT_TRUE(rested);
    Scene scene;
    for (int frame = 0; frame < int(kSeconds * 60.0f); ++frame) {
        scene.engine.Step(1.0f / 60.0f);
        if (frame % 2 == 0) continue;  // between steps: the next test
        const Moment& expected = atThirty[std::size_t(frame / 2)];
        ASSERT_EQ(scene.world.CrowdStepCount(), expected.steps) << "frame " << frame;
        const std::vector<glm::vec2> poses = scene.Poses();
        for (std::size_t a = 0; a < poses.size(); ++a) {
            ASSERT_EQ(poses[a].x, expected.poses[a].x) << "agent " << a << " frame " << frame;
            ASSERT_EQ(poses[a].y, expected.poses[a].y) << "agent " << a << " frame " << frame;
        }
    }
}

TEST(CrowdRate, BetweenStepsEveryPoseRunsOnAlongTheLastStepAndNoFurtherThanTheNextOne) {
    constexpr float kFrame = 1.0f / 120.0f;  // four frames to a step
    Scene scene;
    scene.engine.StepSeconds(1.0f, kFrame);  // walking, and in the jam
    unsigned steps = scene.world.CrowdStepCount();
    std::vector<glm::vec2> before, at = scene.Poses();  // the poses the last two steps left
    int runningOn = 0;
    for (int frame = 0; frame < 240; ++frame) {
        scene.engine.Step(kFrame);
        const std::vector<glm::vec2> poses = scene.Poses();
        if (scene.world.CrowdStepCount() != steps) {
            steps = scene.world.CrowdStepCount();
            before = at;
            at = poses;
            continue;
        }
        if (before.empty()) continue;
        const float since = float((frame + 1) % 4) * kFrame;
        ASSERT_LT(since, NavigationWorld::kCrowdStepInterval);
        for (std::size_t a = 0; a < poses.size(); ++a) {
            const NavMeshAgent& agent = *scene.agents[a];
            const glm::vec2 line = (at[a] - before[a]) / NavigationWorld::kCrowdStepInterval;  // the last step's
            EXPECT_NEAR(glm::distance(poses[a], at[a] + line * since), 0.0f, 1e-4f) << "agent " << a << " frame " << frame;
            EXPECT_LT(glm::distance(poses[a], at[a]), glm::distance(at[a], before[a]) + 1e-5f) << "agent " << a;
            // What the game reads of the agent is where it is shown.
            EXPECT_EQ(Level(agent.NextPosition()), poses[a]);
            runningOn += glm::distance(poses[a], at[a]) > 1e-3f;
        }
    }
    EXPECT_GT(runningOn, 100);
}

TEST(CrowdRate, TheRemainingDistanceIsMeasuredFromWhereTheAgentIsShown) {
    Scene scene;
    NavMeshAgent& agent = scene.Add({8, 0, -10});
    agent.SetDestination({8, 0, 10});  // east of the wall: a straight way
    scene.engine.StepSeconds(1.0f, navigation_testing::kFrame);
    const float atStep = agent.RemainingDistance();
    const glm::vec3 velocity = agent.Velocity(), target = agent.SteeringTarget();
    scene.engine.Step(navigation_testing::kFrame);  // half a step on
    const glm::vec3 shown = agent.GetTransform().GetPosition();
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(shown, glm::vec3(8, 0, 10)), 1e-3f);
    EXPECT_NEAR(atStep - agent.RemainingDistance(), glm::length(velocity) * navigation_testing::kFrame, 1e-3f);
    EXPECT_EQ(agent.Velocity(), velocity);  // the crowd's, until its next step
    EXPECT_EQ(agent.SteeringTarget(), target);
}

TEST(CrowdRate, TimeScaleZeroFreezesEveryPoseBetweenSteps) {
    Scene scene;
    scene.engine.StepFrames(61, navigation_testing::kFrame);  // half a step since the last
    const unsigned steps = scene.world.CrowdStepCount();
    const std::vector<glm::vec2> frozen = scene.Poses();
    Time::SetTimeScale(0.0f);
    scene.engine.StepFrames(30, navigation_testing::kFrame);
    EXPECT_EQ(scene.world.CrowdStepCount(), steps);
    EXPECT_EQ(scene.Poses(), frozen);
    Time::SetTimeScale(1.0f);
    scene.engine.Step(navigation_testing::kFrame);  // the other half
    EXPECT_EQ(scene.world.CrowdStepCount(), steps + 1);
    EXPECT_NE(scene.Poses(), frozen);
}

struct Rate {
    int framesPerSecond;
    unsigned stepsInASecond;
};

class CrowdRateAt : public ::testing::TestWithParam<Rate> {};

// A lone walker covers the same ground in a game second whatever the frame rate: each step moves it
// by all the time gathered since the one before, and a frame longer than a step's interval is a
// step of its own.
TEST_P(CrowdRateAt, AtMostThirtyStepsAGameSecondEachByTheTimeGathered) {
    Engine engine;
    NavigationWorld& world = engine.AddService<NavigationWorld>();
    world.AddGroundRectangle({-15, -15}, {15, 15});
    ASSERT_TRUE(world.Bake());
    GameObject& go = GameObject::Create("Unit");
    go.GetTransform().SetPosition({0, 0, -10});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    agent.SetDestination({0, 0, 10});
    const float frame = 1.0f / float(GetParam().framesPerSecond);
    engine.StepFrames(GetParam().framesPerSecond, frame);
    EXPECT_EQ(world.CrowdStepCount(), GetParam().stepsInASecond);
    // From a stand at 8 m/s² to 3.5 m/s: 3.5 - 3.5² / 16 metres in the first second.
    EXPECT_NEAR(go.GetTransform().GetPosition().z + 10.0f, 3.5f - 3.5f * 3.5f / 16.0f, 0.12f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, CrowdRateAt,
                         ::testing::Values(Rate{20, 20}, Rate{30, 30}, Rate{45, 22}, Rate{60, 30}, Rate{120, 30},
                                           Rate{144, 28}),
                         [](const ::testing::TestParamInfo<Rate>& info) {
                             return std::to_string(info.param.framesPerSecond);
                         });

}  // namespace
