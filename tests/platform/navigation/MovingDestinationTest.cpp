// Units chasing a target ask for its position every physics step, more often than the crowd steps.
// The points asked for between two steps wait for the next step: the walk is exactly the walk of
// points taken up as they are asked for, and whatever is read or changed in between answers for
// the latest point.

#include "NavigationTestSupport.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

using navigation_testing::kFrame;
using navigation_testing::kFramesPerCrowdStep;

// The test field with its wall; three chasers start south of it, their quarry circles north of it.
struct Chase {
    Engine engine;
    NavigationWorld& world = engine.AddService<NavigationWorld>();
    std::vector<NavMeshAgent*> chasers;

    Chase() {
        navigation_testing::AddWalledField(world);
        EXPECT_TRUE(world.Bake());
        for (int i = 0; i < 3; ++i) {
            GameObject& go = GameObject::Create("Unit");
            go.GetTransform().SetPosition({-10.0f + float(i) * 1.5f, 0, -10.0f});
            chasers.push_back(&go.AddComponent<NavMeshAgent>());
        }
        Ask(0);
        engine.StepFrames(kFramesPerCrowdStep, kFrame);  // paths planned; the last frame stepped
    }
    // Under a metre a second; `ask` counts the asks, several a frame.
    static glm::vec3 Quarry(int ask, int chaser) {
        const float a = float(ask) * 0.0025f + float(chaser) * 2.0f;
        return {4.0f + 3.0f * std::cos(a), 0, 8.0f + 3.0f * std::sin(a)};
    }
    void Ask(int ask, bool readBack = false) {
        for (int c = 0; c < int(chasers.size()); ++c) {
            NavMeshAgent& agent = *chasers[std::size_t(c)];
            agent.SetDestination(Quarry(ask, c));
            if (!readBack) continue;
            ASSERT_LT(glm::distance(agent.GetDestination(), Quarry(ask, c)), 1e-3f) << ask;
            ASSERT_TRUE(agent.HasPath()) << ask;
        }
    }
    std::vector<glm::vec3> Poses() const {
        std::vector<glm::vec3> poses;
        for (const NavMeshAgent* agent : chasers) poses.push_back(agent->GetTransform().GetPosition());
        return poses;
    }
};

// Two asks a frame, so four wait for some steps: more than a walker keeps before taking them up.
TEST(MovingDestination, PointsTakenUpAtTheStepWalkAsPointsTakenUpWhenAsked) {
    constexpr int kFrames = 600;
    std::vector<std::vector<glm::vec3>> poses;
    {
        // Each answer read right after its ask takes the point up at once.
        Chase readBack;
        for (int frame = 1; frame <= kFrames; ++frame) {
            readBack.Ask(2 * frame, true);
            readBack.Ask(2 * frame + 1, true);
            const unsigned before = readBack.world.CrowdStepCount();
            readBack.engine.Step(kFrame);
            ASSERT_EQ(readBack.world.CrowdStepCount() - before, frame % kFramesPerCrowdStep == 0 ? 1u : 0u) << frame;
            poses.push_back(readBack.Poses());
        }
        // They got round the wall and caught up with their quarry, which had gone far from where it
        // was first asked for.
        for (int c = 0; c < 3; ++c)
            EXPECT_LT(glm::distance(poses.back()[std::size_t(c)], Chase::Quarry(2 * kFrames + 1, c)), 1.0f) << c;
        for (NavMeshAgent* agent : readBack.chasers) {
            EXPECT_FALSE(agent->PathPending());
            EXPECT_NEAR(agent->RemainingDistance(), glm::distance(agent->GetTransform().GetPosition(), agent->GetDestination()),
                        0.05f);
        }
    }

    Chase waiting;
    for (int frame = 1; frame <= kFrames; ++frame) {
        waiting.Ask(2 * frame);
        waiting.Ask(2 * frame + 1);
        waiting.engine.Step(kFrame);
        const std::vector<glm::vec3> now = waiting.Poses();
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(now[std::size_t(c)], poses[std::size_t(frame - 1)][std::size_t(c)]) << frame << " chaser " << c;
    }
}

// A destination that moved since the last crowd step, then one of these before the next step.
enum class Then { ResetPath, Stop, Warp };

class MovingDestinationThen : public ::testing::TestWithParam<Then> {};

TEST_P(MovingDestinationThen, TheChangeActsOnTheLatestPoint) {
    Chase chase;
    NavMeshAgent& agent = *chase.chasers[0];
    chase.engine.StepSeconds(0.5f, kFrame);
    ASSERT_TRUE(agent.HasPath());
    const glm::vec3 latest{-4.0f, 0, 10.0f};
    ASSERT_TRUE(agent.SetDestination({-3.0f, 0, 10.0f}));
    ASSERT_TRUE(agent.SetDestination(latest));
    switch (GetParam()) {
    case Then::ResetPath: {
        agent.ResetPath();
        EXPECT_FALSE(agent.HasPath());
        chase.engine.StepSeconds(1.5f, kFrame);
        // No way was revived by the point asked for before the reset: it stands.
        EXPECT_FALSE(agent.HasPath());
        EXPECT_FALSE(agent.PathPending());
        const glm::vec3 p = agent.GetTransform().GetPosition();
        chase.engine.StepSeconds(0.5f, kFrame);
        EXPECT_LT(glm::distance(agent.GetTransform().GetPosition(), p), 1e-3f);
        return;
    }
    case Then::Stop:
        agent.SetStopped(true);
        EXPECT_LT(glm::distance(agent.GetDestination(), latest), 1e-3f);
        chase.engine.StepSeconds(1.0f, kFrame);
        agent.SetStopped(false);
        break;
    case Then::Warp:
        ASSERT_TRUE(agent.Warp({8, 0, -12}));
        break;
    }
    EXPECT_LT(glm::distance(agent.GetDestination(), latest), 1e-3f);
    for (int frame = 0; frame < 900 && glm::distance(agent.GetTransform().GetPosition(), latest) > 0.3f; ++frame)
        chase.engine.Step(kFrame);
    EXPECT_LT(glm::distance(agent.GetTransform().GetPosition(), latest), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Changes, MovingDestinationThen, ::testing::Values(Then::ResetPath, Then::Stop, Then::Warp),
                         [](const ::testing::TestParamInfo<Then>& info) {
                             switch (info.param) {
                             case Then::ResetPath: return "ResetPath";
                             case Then::Stop: return "StopAndResume";
                             case Then::Warp: return "Warp";
                             }
                             return "Other";
                         });

}  // namespace
