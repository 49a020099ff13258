/*
 * Steps agents through a simulated engine frame by frame and checks what they, their transforms
 * and the navigation world report afterwards. Most tests share a fixture that bakes a walled
 * field; they spawn agents on it, give them destinations and step the engine. The tests without a
 * mesh and the one with a thousand agents build an engine of their own. Frames come more often
 * than crowd steps and paths are planned in the crowd's step, so a test that needs a finished path
 * steps at least kFramesPerCrowdStep frames before reading it.
 */
#include "NavigationTestSupport.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

using navigation_testing::kFrame;
using navigation_testing::kFramesPerCrowdStep;

using navigation_testing::InsideWall;

// Height is left out, so neither a base offset nor a goal given above or below the mesh counts as
// distance.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// A 30 m square of ground with a 12 m wall across its middle, like a tower row across the field.
class AgentTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can spawn agents without
    // checking for a mesh first.
    void SetUp() override {
        wall = navigation_testing::AddWalledField(world);
        ASSERT_TRUE(world.Bake());
    }

    // `position` is where the pivot goes, so a caller that passes a base offset has to include it
    // in y as well. The component belongs to its game object, and the reference must not be used
    // once that object is destroyed.
    NavMeshAgent& Spawn(glm::vec3 position, float baseOffset = 0.0f) {
        engine.BeginBuild();  // fields in place before OnEnable, as a template builds them
        GameObject& go = GameObject::Create("Unit");
        go.GetTransform().SetPosition(position);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        agent.baseOffset = baseOffset;
        engine.EndBuild();
        return agent;
    }

    // Steps until the agent is within `tolerance` of `target` (flat distance) or `seconds` pass.
    bool WalkUntilNear(NavMeshAgent& agent, glm::vec3 target, float tolerance, float seconds) {
        // The distance is checked after each frame, so even an agent that starts near the target
        // takes one frame.
        for (int frame = 0; frame < int(seconds / kFrame); ++frame) {
            engine.Step(kFrame);
            if (Flat(agent.GetTransform().GetPosition(), target) < tolerance) return true;
        }
        // Running out of time is only reported to the caller, not recorded as a failure, so calls
        // belong inside an EXPECT_TRUE.
        return false;
    }

    // Has to stay above `world`: members are initialised in the order they are declared, and
    // `world` refers to a service added to this engine.
    Engine engine;
    NavigationWorld& world = engine.AddService<NavigationWorld>();
    // The wall's shape id, kept so that a test can take the wall out and bake again.
    std::uint32_t wall = 0;
};

TEST_F(AgentTest, WalksAroundTheWallStopsWhenToldAndResumes) {
    NavMeshAgent& agent = Spawn({0, 0, -8});
    const glm::vec3 goal{0, 0, 8};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_NEAR(agent.GetDestination().z, 8.0f, 0.01f);

    float widest = 0.0f;
    // A second and a half at 60 frames a second: long enough to be well under way, too short to
    // arrive, so the stop below happens in mid-walk.
    for (int frame = 0; frame < 90; ++frame) {
        engine.Step(kFrame);
        glm::vec3 p = agent.GetTransform().GetPosition();
        // The margin is 0.1 m less than the radius, so an agent may graze its clearance from the
        // wall by that much, but no more.
        ASSERT_FALSE(InsideWall(p, agent.radius - 0.1f)) << "frame " << frame << " at " << p.x << ", " << p.z;
        widest = std::max(widest, std::abs(p.x));
    }
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(glm::length(agent.Velocity()), 1.0f);

    // Stopped: it slows down within speed / acceleration seconds, then stands, keeping its path.
    agent.SetStopped(true);
    EXPECT_TRUE(agent.IsStopped());
    // At the 3.5 m/s and 8 m/s² an agent has by default, slowing down takes about 0.44 s, so it
    // stands before this second is over and the next one measures pure standing.
    engine.StepSeconds(1.0f, kFrame);
    glm::vec3 standing = agent.GetTransform().GetPosition();
    engine.StepSeconds(1.0f, kFrame);
    EXPECT_LT(glm::distance(agent.GetTransform().GetPosition(), standing), 1e-3f);
    EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(agent.RemainingDistance(), 3.0f);

    agent.SetStopped(false);
    // Ends on arrival or after ten seconds; the distance check after the loop tells the two apart.
    for (int frame = 0; frame < 600 && Flat(agent.GetTransform().GetPosition(), goal) > 0.2f; ++frame) {
        engine.Step(kFrame);
        glm::vec3 p = agent.GetTransform().GetPosition();
        ASSERT_FALSE(InsideWall(p, agent.radius - 0.1f)) << p.x << ", " << p.z;
        widest = std::max(widest, std::abs(p.x));
    }
    EXPECT_LT(Flat(agent.GetTransform().GetPosition(), goal), 0.2f);
    // The wall is 12 m wide and centred on x = 0, so its ends are 6 m out on either side.
    EXPECT_GT(widest, 6.0f);  // it went round an end of the wall
    EXPECT_LT(agent.RemainingDistance(), 0.3f);
}

TEST_F(AgentTest, TimeScaleZeroFreezesAgents) {
    NavMeshAgent& agent = Spawn({-10, 0, -10});
    agent.SetDestination({10, 0, -10});
    engine.StepSeconds(0.5f, kFrame);
    glm::vec3 before = agent.GetTransform().GetPosition();
    // Without this, an agent that had never set off would pass the freeze check below.
    ASSERT_GT(Flat(before, {-10, 0, -10}), 0.5f);

    Time::SetTimeScale(0.0f);
    engine.StepSeconds(2.0f, kFrame);
    EXPECT_EQ(agent.GetTransform().GetPosition(), before);

    Time::SetTimeScale(0.5f);  // slow motion: half the distance per real second
    // The agent is already at full speed, which it reaches in about 0.44 s. So 0.25 game seconds
    // bring it about 0.88 m and the 0.5 after them about 1.75 m. Measured from a stand, the
    // speeding up would spoil the ratio of two.
    engine.StepSeconds(0.5f, kFrame);
    glm::vec3 slow = agent.GetTransform().GetPosition();
    Time::SetTimeScale(1.0f);
    engine.StepSeconds(0.5f, kFrame);
    glm::vec3 normal = agent.GetTransform().GetPosition();
    EXPECT_GT(Flat(slow, before), 0.3f);
    EXPECT_NEAR(Flat(normal, slow), 2.0f * Flat(slow, before), 0.25f);
}

TEST_F(AgentTest, DestinationsOffTheMeshOrOutOfReachBringTheAgentAsCloseAsPossible) {
    // The field ends at x = 15, so 5 m without ground lie between it and the island. The new
    // ground counts only after the second bake.
    world.AddGroundRectangle({20, -5}, {30, 5});  // an island across a gap
    ASSERT_TRUE(world.Bake());
    // `expectedEnd` is the nearest point the agent can stand on, which lies inside the ground's
    // edge: 14.4 is 0.6 m short of the field's edge at 15. The point in the footprint has z = 0.3,
    // so its agent ends on the wall's north side, at z = 1.1.
    struct Case {
        glm::vec3 destination;
        glm::vec3 expectedEnd;
    } cases[] = {
        {{-60, 0, 5}, {-14.4f, 0, 5}},  // far off the ground's edge
        {{25, 0, 2}, {14.4f, 0, 2}},    // on the island nobody can walk to
        {{5, -30, 10}, {5, 0, 10}},     // well below the ground
        {{0, 1, 0.3f}, {0, 0, 1.1f}},   // inside a footprint, as a tower's centre is
    };
    for (const Case& c : cases) {
        NavMeshAgent& agent = Spawn({8, 0, 8});
        // A point off the mesh is not refused: the call succeeds and the agent heads for the
        // closest place it can reach.
        ASSERT_TRUE(agent.SetDestination(c.destination));
        EXPECT_TRUE(WalkUntilNear(agent, c.expectedEnd, 0.3f, 10.0f)) << c.destination.x;
        engine.StepSeconds(1.0f, kFrame);  // and it stays there
        EXPECT_LT(Flat(agent.GetTransform().GetPosition(), c.expectedEnd), 0.3f) << c.destination.x;
        Destroy(agent.GetGameObject());
    }
}

TEST_F(AgentTest, DestroyedAgentLeavesTheCrowdAndItsHandleStaysDead) {
    NavMeshAgent& first = Spawn({-5, 0, -5});
    NavMeshAgent& second = Spawn({5, 0, -5});
    // Copied while the agent is alive, to be tried again once its slot has a new owner.
    Handle old = first.GetAgentHandle();
    EXPECT_EQ(world.CrowdAgentCount(), 2u);
    Destroy(first.GetGameObject());
    // The count is read after a step, by which time the destruction has been carried out.
    engine.Step(kFrame);
    EXPECT_EQ(world.CrowdAgentCount(), 1u);
    EXPECT_FALSE(world.IsAgentValid(old));

    NavMeshAgent& third = Spawn({-5, 0, -8});  // takes the freed slot
    // The index is used again but the handles differ, so a handle holds more than its index. That
    // difference is what keeps the old one from steering the newcomer.
    EXPECT_EQ(third.GetAgentHandle().index, old.index);
    EXPECT_NE(third.GetAgentHandle(), old);
    EXPECT_FALSE(world.SetAgentDestination(old, {0, 0, 10}));
    // This call returns nothing, so the proof that it did nothing is that the agent now in the
    // slot is not stopped.
    world.SetAgentStopped(old, true);
    EXPECT_FALSE(third.IsStopped());

    second.SetEnabled(false);  // disabling leaves the crowd too, and SetDestination is refused
    EXPECT_EQ(world.CrowdAgentCount(), 1u);
    CaptureLog log;
    EXPECT_FALSE(second.SetDestination({0, 0, 10}));
    EXPECT_TRUE(log.Contains("not enabled"));
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BaseOffset : public AgentTest, public ::testing::WithParamInterface<float> {};

TEST_P(BaseOffset, ObjectStandsThatHighAboveTheMesh) {
    const float offset = GetParam();
    // With the offset taken off again, the agent is at height 0, on the mesh, even for -0.5, where
    // the pivot is below the ground.
    NavMeshAgent& agent = Spawn({2, offset, 2}, offset);  // pivot already raised by the offset
    EXPECT_TRUE(agent.IsOnNavMesh());
    agent.SetDestination({2, 0, 8});
    engine.StepSeconds(0.5f, kFrame);
    glm::vec3 p = agent.GetTransform().GetPosition();
    EXPECT_NEAR(p.y, offset, 0.05f);
    EXPECT_NEAR(agent.NextPosition().y, offset, 0.05f);
    // From a stand, half a second covers about 1 m, to z of about 3, so passing 2.5 shows that the
    // agent walked and did not merely keep its height.
    EXPECT_GT(p.z, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Navigation, BaseOffset, ::testing::Values(0.0f, 1.5f, -0.5f));

TEST_F(AgentTest, WithoutPositionControlTheObjectStaysButTheAgentMoves) {
    NavMeshAgent& agent = Spawn({0, 0, -10});
    agent.updatePosition = false;
    agent.SetDestination({0, 0, -5});
    engine.StepSeconds(1.0f, kFrame);
    EXPECT_EQ(agent.GetTransform().GetPosition(), glm::vec3(0, 0, -10));
    // In the first second the agent covers about 2.7 m, to z of about -7.3, while the object's
    // transform is left exactly as it was.
    EXPECT_GT(agent.NextPosition().z, -9.0f);
}

TEST_F(AgentTest, AnObjectPlacedByHandTakesItsAgentAlong) {
    GameObject& go = GameObject::Create("Unit");  // enabled at once, at the origin
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    go.GetTransform().SetPosition({-10, 0, -10});  // placed afterwards
    agent.SetDestination({-10, 0, -5});
    engine.Step(kFrame);
    // The agent joined the crowd at the origin, more than 14 m away, so being this close after one
    // frame means it was moved over and did not walk.
    EXPECT_LT(Flat(agent.NextPosition(), {-10, 0, -10}), 0.2f);
    EXPECT_TRUE(WalkUntilNear(agent, {-10, 0, -5}, 0.3f, 4.0f));

    go.GetTransform().SetPosition({10, 0, 10});  // a teleport keeps the destination
    engine.Step(kFrame);
    EXPECT_LT(Flat(go.GetTransform().GetPosition(), {10, 0, 10}), 0.2f);
    // The straight line is 25 m long and crosses z = 0 near x = -3.3, inside the wall. The way
    // round takes more than 7 s at 3.5 m/s, hence the longer limit.
    EXPECT_TRUE(WalkUntilNear(agent, {-10, 0, -5}, 0.3f, 12.0f));
}

TEST_F(AgentTest, TurnsTowardItsVelocityAtAngularSpeed) {
    NavMeshAgent& agent = Spawn({-10, 0, -10});  // facing +Z
    agent.angularSpeed = 90.0f;
    agent.SetDestination({10, 0, -10});  // toward +X: a quarter turn
    float lastYaw = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step(kFrame);
        glm::vec3 f = agent.GetTransform().Forward();
        // Zero when facing +Z and growing toward +X, so this turn runs from 0 to 90 degrees.
        float yaw = glm::degrees(std::atan2(f.x, f.z));
        // A frame allows 90 / 60 = 1.5 degrees; 30 such frames make the 45 expected after the
        // loop.
        EXPECT_LE(yaw - lastYaw, 90.0f * kFrame + 0.01f);
        lastYaw = yaw;
    }
    EXPECT_NEAR(lastYaw, 45.0f, 2.0f);  // half a second at 90 degrees per second
    // This second has time for another 90 degrees with only 45 left to turn, so the check after it
    // also catches turning too far.
    engine.StepSeconds(1.0f, kFrame);
    glm::vec3 f = agent.GetTransform().Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 90.0f, 2.0f);
}

// Uses an engine of its own, since the fixture would have baked a mesh before the agent was
// spawned.
TEST(NavigationWithoutMesh, AgentsWaitAndJoinAtTheBake) {
    Engine other;
    NavigationWorld& empty = other.AddService<NavigationWorld>();
    // Set up before the agent is built, because the warning comes while the object is being
    // enabled.
    CaptureLog log;
    other.BeginBuild();
    GameObject& go = GameObject::Create("Unit");
    go.GetTransform().SetPosition({0, 0, -8});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    other.EndBuild();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no navigation mesh"));
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 8}));  // kept for later
    other.StepSeconds(0.5f, kFrame);
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(0, 0, -8));

    empty.AddGroundRectangle({-15, -15}, {15, 15});
    ASSERT_TRUE(empty.Bake());
    // True straight after the bake, with no step between: baking itself takes in the agents that
    // were waiting.
    EXPECT_TRUE(agent.IsOnNavMesh());
    // No second SetDestination is made, so the walk shows that the point given before the bake was
    // kept. The 16 m take about 5 s.
    other.StepSeconds(8.0f, kFrame);
    EXPECT_LT(Flat(go.GetTransform().GetPosition(), {0, 0, 8}), 0.3f);
}

TEST(NavigationWithoutMesh, AnEngineWithoutNavigationLeavesAgentsStanding) {
    Engine engine;
    GameObject& go = GameObject::Create("Unit");
    go.GetTransform().SetPosition({1, 0, 1});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent.HasPath());
    engine.StepSeconds(0.5f, kFrame);
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(1, 0, 1));
    // With no world to ask, the steering target is the object's own position, so code that turns
    // or moves toward it stays put.
    EXPECT_EQ(agent.SteeringTarget(), glm::vec3(1, 0, 1));
}

TEST_F(AgentTest, RebakingWithANewObstacleKeepsAgentsGoingAroundIt) {
    // The agent first has to get a straight path over open ground, which the new obstacle then
    // cuts.
    world.RemoveShape(wall);
    ASSERT_TRUE(world.Bake());
    NavMeshAgent& agent = Spawn({0, 0, -10});
    agent.SetDestination({0, 0, 10});
    engine.StepSeconds(0.5f, kFrame);
    glm::vec3 before = agent.GetTransform().GetPosition();

    // The sizes are half extents: 6 makes a wall 12 m wide, across the middle as before, so
    // InsideWall still fits it.
    world.AddBoxObstacle({0, 1, 0}, {6, 1, 0.5f});
    ASSERT_TRUE(world.Bake());
    // Read before any step: the bake replaces the mesh under a walking agent and must keep both
    // its place and its destination.
    EXPECT_LT(glm::distance(agent.NextPosition(), before), 0.05f);
    EXPECT_NEAR(agent.GetDestination().z, 10.0f, 0.01f);
    bool arrived = false;
    for (int frame = 0; frame < 900 && !arrived; ++frame) {
        engine.Step(kFrame);
        glm::vec3 p = agent.GetTransform().GetPosition();
        ASSERT_FALSE(InsideWall(p, agent.radius - 0.1f)) << p.x << ", " << p.z;
        arrived = Flat(p, {0, 0, 10}) < 0.3f;
    }
    EXPECT_TRUE(arrived);
}

TEST_F(AgentTest, ChasingAMovingTargetSlidesThePathEndInsteadOfReplanning) {
    NavMeshAgent& agent = Spawn({-10, 0, -10});
    agent.SetDestination({10, 0, -10});
    engine.StepFrames(kFramesPerCrowdStep, kFrame);  // paths are planned in the crowd's step
    ASSERT_TRUE(agent.HasPath());
    ASSERT_FALSE(agent.PathPending());
    for (int step = 1; step <= 10; ++step) {
        // Each ask moves the end by 0.1 m, from z = -10 to -9 over ten asks. A new plan would show
        // as pending right after the ask, so the check comes before the step.
        agent.SetDestination({10, 0, -10 + 0.1f * float(step)});
        EXPECT_FALSE(agent.PathPending()) << step;
        engine.Step(kFrame);
    }
    EXPECT_NEAR(agent.GetDestination().z, -9.0f, 0.01f);
    // A jump to the far side of the wall still leads round it.
    agent.SetDestination({0, 0, 10});
    // Such a jump may need a new plan, and one crowd step has to be enough to finish it.
    engine.StepFrames(kFramesPerCrowdStep, kFrame);
    EXPECT_FALSE(agent.PathPending());
    for (int frame = 0; frame < 900 && Flat(agent.GetTransform().GetPosition(), {0, 0, 10}) > 0.3f; ++frame) {
        engine.Step(kFrame);
        ASSERT_FALSE(InsideWall(agent.GetTransform().GetPosition(), agent.radius - 0.1f));
    }
    EXPECT_LT(Flat(agent.GetTransform().GetPosition(), {0, 0, 10}), 0.3f);
}

TEST_F(AgentTest, ResetPathDropsTheDestination) {
    NavMeshAgent& agent = Spawn({-10, 0, -10});
    agent.SetDestination({10, 0, -10});
    engine.StepSeconds(0.5f, kFrame);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), 0.0f);
    // Dropping the path does not halt the agent on the spot; it needs this time to lose its speed
    // before standing still can be measured.
    engine.StepSeconds(1.0f, kFrame);
    glm::vec3 p = agent.GetTransform().GetPosition();
    engine.StepSeconds(0.5f, kFrame);
    EXPECT_LT(glm::distance(agent.GetTransform().GetPosition(), p), 1e-3f);
}

TEST_F(AgentTest, WarpMovesAtOnceAndKeepsTheDestination) {
    NavMeshAgent& agent = Spawn({-10, 0, -10});
    agent.SetDestination({10, 0, -10});
    engine.StepSeconds(0.5f, kFrame);
    ASSERT_TRUE(agent.Warp({8, 0, -12}));
    // Read with no step between, so Warp itself has to move the transform.
    EXPECT_LT(glm::distance(agent.GetTransform().GetPosition(), glm::vec3(8, 0, -12)), 0.05f);
    EXPECT_FALSE(agent.Warp({100, 0, 100}));  // nowhere near the mesh
    // About 2.8 m from where the first warp put it. From the place it had walked to, some 19 m
    // away, three seconds at 3.5 m/s would not do, so this also shows that the refused warp
    // changed nothing.
    EXPECT_TRUE(WalkUntilNear(agent, {10, 0, -10}, 0.3f, 3.0f));
}

TEST_F(AgentTest, SettingsChangedOnTheComponentReachTheCrowd) {
    NavMeshAgent& agent = Spawn({-10, 0, -10});
    agent.SetDestination({10, 0, -10});
    agent.speed = 1.0f;
    engine.StepSeconds(2.0f, kFrame);
    // The goal is 20 m off and these three seconds use up only a few metres, so the agent is
    // cruising, not slowing down to arrive.
    EXPECT_NEAR(glm::length(agent.Velocity()), 1.0f, 0.05f);
    agent.speed = 3.0f;  // fast forward
    engine.StepSeconds(1.0f, kFrame);
    EXPECT_NEAR(glm::length(agent.Velocity()), 3.0f, 0.05f);
    CaptureLog log;
    agent.speed = -2.0f;
    // Assigning the field only stores the number; the warning comes when the next frame passes the
    // settings on.
    engine.Step(kFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "speed"));
}

TEST_F(AgentTest, AvoidanceOnlyOnACollisionCourseAndNeverWhileStopped) {
    // `avoids` is what the agent starting at (-10, -12) and heading north should do about the
    // other one.
    struct Case {
        const char* name;
        glm::vec3 otherStart, otherGoal;
        bool avoids;
    } cases[] = {
        {"side by side, 3 m apart", {-7, 0, -12}, {-7, 0, -2}, false},
        {"head on", {-10, 0, -9.5f}, {-10, 0, -14}, true},
        {"shoulder to shoulder", {-9, 0, -12}, {-9, 0, -2}, true},
        {"a row over, passing", {-7, 0, -9.5f}, {-7, 0, -14}, false},
    };
    for (const Case& c : cases) {
        NavMeshAgent& self = Spawn({-10, 0, -12});
        NavMeshAgent& other = Spawn(c.otherStart);
        self.SetDestination({-10, 0, -2});
        other.SetDestination(c.otherGoal);
        // Short enough for the pair to stay close: from a stand each covers about 0.36 m, so the
        // head-on pair closes from 2.5 m to about 1.8 m and has not met yet.
        engine.StepSeconds(0.3f, kFrame);
        EXPECT_EQ(world.AgentAvoids(self.GetAgentHandle()), c.avoids) << c.name;
        // Holds in every case, so where no avoidance is expected it is the course that decides and
        // not a neighbour that went unnoticed.
        EXPECT_GE(world.AgentNeighbourCount(self.GetAgentHandle()), 1) << c.name;
        // Each case then turns its answer round: stopping ends avoidance even on a collision
        // course, and Always brings it on without one.
        if (c.avoids) {
            self.SetStopped(true);
            engine.Step(kFrame);
            EXPECT_FALSE(world.AgentAvoids(self.GetAgentHandle())) << c.name;
        } else {
            self.avoidance = NavAvoidance::Always;
            engine.Step(kFrame);
            EXPECT_TRUE(world.AgentAvoids(self.GetAgentHandle())) << c.name;
        }
        Destroy(self.GetGameObject());
        Destroy(other.GetGameObject());
        // Lets both agents leave the crowd, so that they are not neighbours to the next pair.
        engine.Step(kFrame);
    }
    NavMeshAgent& alone = Spawn({-12, 0, -12});
    alone.SetDestination({-12, 0, 12});
    engine.StepSeconds(0.2f, kFrame);
    EXPECT_FALSE(world.AgentAvoids(alone.GetAgentHandle()));
    EXPECT_EQ(world.AgentNeighbourCount(alone.GetAgentHandle()), 0);
}

TEST_F(AgentTest, AStoppedAgentRestsAndWalksOnWhenResumedMovedOrGivenANewWay) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can't capture. A fatal assertion inside one
        // returns from the lambda only, and the test goes on.
        void (*poke)(NavMeshAgent&);  // done while the agent rests
        glm::vec3 goal;
    } cases[] = {
        {"resumed", [](NavMeshAgent& a) { a.SetStopped(false); }, {10, 0, -10}},
        {"a new destination, then resumed",
         [](NavMeshAgent& a) {
             a.SetDestination({-10, 0, 10});
             a.SetStopped(false);
         },
         {-10, 0, 10}},
        {"warped, then resumed",
         [](NavMeshAgent& a) {
             ASSERT_TRUE(a.Warp({8, 0, 8}));
             a.SetStopped(false);
         },
         {10, 0, -10}},
        {"placed by hand, then resumed",
         [](NavMeshAgent& a) {
             a.GetTransform().SetPosition({8, 0, 8});
             a.SetStopped(false);
         },
         {10, 0, -10}},
        {"resumed with a new speed",
         [](NavMeshAgent& a) {
             a.speed = 6.0f;
             a.SetStopped(false);
         },
         {10, 0, -10}},
    };
    for (const Case& c : cases) {
        NavMeshAgent& agent = Spawn({-10, 0, -10});
        agent.SetDestination({10, 0, -10});
        engine.StepSeconds(0.5f, kFrame);
        agent.SetStopped(true);
        engine.StepSeconds(1.0f, kFrame);
        // One second covers both slowing down and coming to rest. If the agent were not resting
        // here, the cases would not test waking it.
        ASSERT_EQ(world.RestingAgentCount(), 1u) << c.name;
        const glm::vec3 standing = agent.GetTransform().GetPosition();
        engine.StepSeconds(0.5f, kFrame);
        // Compared exactly, without a tolerance: a resting agent does not drift at all.
        EXPECT_EQ(agent.GetTransform().GetPosition(), standing) << c.name;
        EXPECT_TRUE(agent.HasPath()) << c.name;

        c.poke(agent);
        engine.Step(kFrame);
        EXPECT_EQ(world.RestingAgentCount(), 0u) << c.name;
        // Cases that set no new destination go on to the first one, so this also shows that it
        // outlasts resting, warping and being placed by hand.
        EXPECT_TRUE(WalkUntilNear(agent, c.goal, 0.3f, 12.0f)) << c.name;
        Destroy(agent.GetGameObject());
        engine.Step(kFrame);
    }
}

TEST_F(AgentTest, WalkersGoRoundARestingAgentAndPushItAsideWhenTheyRunIntoIt) {
    NavMeshAgent& resting = Spawn({-10, 0, -10});
    resting.SetStopped(true);
    engine.StepSeconds(0.5f, kFrame);
    EXPECT_EQ(world.RestingAgentCount(), 1u);
    const glm::vec3 spot = resting.GetTransform().GetPosition();

    // Passing: the walker's straight line runs through the resting agent.
    NavMeshAgent& walker = Spawn({-10, 0, -14});
    walker.SetDestination({-10, 0, -6});
    // Larger than any distance on the field, so the first frame's measurement replaces it.
    float closest = 1e9f;
    for (int frame = 0; frame < 300 && Flat(walker.GetTransform().GetPosition(), {-10, 0, -6}) > 0.3f; ++frame) {
        engine.Step(kFrame);
        closest = std::min(closest, Flat(walker.GetTransform().GetPosition(), resting.GetTransform().GetPosition()));
    }
    EXPECT_LT(Flat(walker.GetTransform().GetPosition(), {-10, 0, -6}), 0.3f);
    // Bodies touch when their centres are the two radii apart; brushing past with up to 0.15 m of
    // overlap is accepted.
    EXPECT_GT(closest, resting.radius + walker.radius - 0.15f);

    // Landing on it: one placed right beside it, bodies overlapping, wakes it and pushes it aside
    // (the newcomer's first step parts them mostly on its own, after that both give way).
    NavMeshAgent& shover = Spawn(spot + glm::vec3(0.3f, 0, 0));
    engine.StepFrames(kFramesPerCrowdStep, kFrame);
    EXPECT_EQ(world.RestingAgentCount(), 0u);
    engine.StepSeconds(1.0f, kFrame);
    // The bound is tiny because the newcomer does most of the parting; it only has to show that
    // the resting agent gave way.
    EXPECT_GT(Flat(resting.GetTransform().GetPosition(), spot), 0.005f);
    EXPECT_GT(Flat(resting.GetTransform().GetPosition(), shover.GetTransform().GetPosition()),
              resting.radius + shover.radius - 0.05f);
    // Three agents stand on the field by now and one is counted: arriving, or having no
    // destination, is not resting.
    EXPECT_EQ(world.RestingAgentCount(), 1u);  // parted, it rests again
    // Being woken and pushed does not resume the agent, so it does not set off afterwards.
    EXPECT_TRUE(resting.IsStopped());
}

TEST(NavigationCrowd, ThousandsSpawnedAtOnceMoveAtOnceAndGetPathsWithinTheBudget) {
    Engine engine;
    NavigationWorld& world = engine.AddService<NavigationWorld>();
    world.AddGroundRectangle({-40, -40}, {40, 40});
    NavMeshBuildSettings settings;
    settings.maxAgents = 64;  // the crowd has to grow along the way
    // With 1000 agents asking at once, this budget spreads the planning over ten crowd steps.
    settings.maxPathRequestsPerUpdate = 100;
    ASSERT_TRUE(world.Bake(settings));

    constexpr int kCount = 1000;
    std::vector<NavMeshAgent*> agents;
    std::vector<Handle> handles;
    for (int i = 0; i < kCount; ++i) {
        GameObject& go = GameObject::Create("Unit");
        // Rows of 40, 25 of them: x runs from -38 to 36.1 and z from -38 to -2, all on the ground
        // and short of the goal at z = 38.
        go.GetTransform().SetPosition({-38.0f + float(i % 40) * 1.9f, 0, -38.0f + float(i / 40) * 1.5f});
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        agent.SetDestination({0, 0, 38});
        agents.push_back(&agent);
        handles.push_back(agent.GetAgentHandle());
    }
    EXPECT_EQ(world.CrowdAgentCount(), std::size_t(kCount));
    EXPECT_GE(world.CrowdCapacity(), kCount);
    // The handles were taken while the crowd was still growing from 64 places, so this shows that
    // growing gives no agent a new one.
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(agents[std::size_t(i)]->GetAgentHandle(), handles[std::size_t(i)]);
    // No step has run yet, so every request is still waiting.
    EXPECT_EQ(world.PendingPathCount(), std::size_t(kCount));

    engine.StepFrames(kFramesPerCrowdStep, kFrame);  // one crowd step
    EXPECT_EQ(world.PendingPathCount(), std::size_t(kCount - 100));
    int moving = 0;
    for (NavMeshAgent* agent : agents) moving += glm::length(agent->Velocity()) > 0.01f;
    EXPECT_EQ(moving, kCount);  // those still waiting walk straight meanwhile

    // Nine more crowd steps at 100 paths each serve the 900 still waiting.
    engine.StepFrames(9 * kFramesPerCrowdStep, kFrame);
    EXPECT_EQ(world.PendingPathCount(), 0u);
    int withPath = 0;
    for (NavMeshAgent* agent : agents) withPath += agent->HasPath();
    EXPECT_EQ(withPath, kCount);
}

}  // namespace
