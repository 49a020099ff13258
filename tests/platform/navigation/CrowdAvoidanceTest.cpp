// Units walking through each other's ranks on a baked mesh: two columns cross, and every body keeps
// out of every other's way while they do.

#include "NavigationTestSupport.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

using navigation_testing::kFrame;
constexpr float kRadius = 0.5f;
constexpr float kSpeed = 3.5f;
constexpr int kRanks = 8, kFiles = 3;  // each column: 8 ranks of 3, 1.5 m apart
constexpr float kSpacing = 1.5f;
constexpr float kStart = 16.0f;        // columns start this far from the crossing, and end as far past it

struct Crossing {
    const char* name;
    float degrees;  // the angle between the two columns' ways
};

class CrossingColumns : public ::testing::TestWithParam<Crossing> {};

struct Unit {
    NavMeshAgent* agent;
    glm::vec2 way;
    glm::vec2 last;
};

glm::vec2 Flat(const glm::vec3& p) { return {p.x, p.z}; }

TEST_P(CrossingColumns, NoTwoUnitsOverlapByMoreThanAQuarterOfTheirRadius) {
    Engine engine;
    NavigationWorld& world = engine.AddService<NavigationWorld>();
    world.AddGroundRectangle({-30, -30}, {30, 30});
    ASSERT_TRUE(world.Bake());

    const float turn = glm::radians(GetParam().degrees);
    const glm::vec2 ways[2] = {{1, 0}, {std::cos(turn), std::sin(turn)}};
    std::vector<Unit> units;
    for (const glm::vec2 way : ways) {
        const glm::vec2 side{-way.y, way.x};
        for (int rank = 0; rank < kRanks; ++rank) {
            for (int file = 0; file < kFiles; ++file) {
                const glm::vec2 offset = side * (float(file - kFiles / 2) * kSpacing) - way * (float(rank) * kSpacing);
                const glm::vec2 start = -way * kStart + offset;
                const glm::vec2 goal = way * (kStart + float(kRanks) * kSpacing) + offset;
                GameObject& go = GameObject::Create("Unit");
                go.GetTransform().SetPosition({start.x, 0, start.y});
                NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
                agent.radius = kRadius;
                agent.speed = kSpeed;
                ASSERT_TRUE(agent.SetDestination({goal.x, 0, goal.y}));
                units.push_back({&agent, way, start});
            }
        }
    }

    float deepest = 0.0f;
    std::string where;
    const int frames = int(2.0f * (kStart + float(kRanks) * kSpacing) / kSpeed / kFrame * 1.6f);
    for (int frame = 0; frame < frames; ++frame) {
        engine.Step(kFrame);
        for (std::size_t a = 0; a < units.size(); ++a) {
            const glm::vec2 p = Flat(units[a].agent->GetTransform().GetPosition());
            // A unit moves by its own walk and the crowd's push, never by a jump to another place.
            ASSERT_LT(glm::distance(p, units[a].last), kSpeed * kFrame * 3.0f) << "unit " << a << " frame " << frame;
            units[a].last = p;
            for (std::size_t b = a + 1; b < units.size(); ++b) {
                const float overlap = 2.0f * kRadius - glm::distance(p, Flat(units[b].agent->GetTransform().GetPosition()));
                if (overlap > deepest) {
                    deepest = overlap;
                    where = "units " + std::to_string(a) + " and " + std::to_string(b) + " at frame " + std::to_string(frame);
                }
            }
        }
    }
    RecordProperty("deepest_overlap_mm", int(deepest * 1000.0f));
    EXPECT_LE(deepest, kRadius * 0.25f) << where;
    // They did cross: every unit made its way through the other column and well beyond it (a unit
    // pushed out of its file may find its place in the halted ranks taken, so not every one ends on
    // its own goal).
    for (std::size_t a = 0; a < units.size(); ++a)
        EXPECT_GT(glm::dot(units[a].last, units[a].way), kStart * 0.5f) << "unit " << a;
}

INSTANTIATE_TEST_SUITE_P(Ways, CrossingColumns,
                         ::testing::Values(Crossing{"AtRightAngles", 90.0f}, Crossing{"Slanting", 45.0f},
                                           Crossing{"HeadOn", 180.0f}),
                         [](const ::testing::TestParamInfo<Crossing>& info) { return std::string(info.param.name); });

// Two armies of 200 meet as in a battle: each unit heads for the far side until an enemy comes
// within its awareness, then for the nearest enemy, which it keeps; within reach it stands and
// "fights", out of reach it walks on. The rear ranks walk into their own halted front and jostle
// there, which is where a battle's crowd spends its time, and bodies must keep apart in that jam too.
void MeetArmies(float frameTime) {
    constexpr int kArmyFiles = 20, kArmyRanks = 10;
    constexpr float kAwareness = 5.5f, kReach = 2.2f, kFront = 4.0f;
    Engine engine;
    NavigationWorld& world = engine.AddService<NavigationWorld>();
    world.AddGroundRectangle({-30, -30}, {30, 30});
    NavMeshBuildSettings settings;
    settings.maxAgents = 2 * kArmyFiles * kArmyRanks;
    ASSERT_TRUE(world.Bake(settings));

    struct Soldier {
        NavMeshAgent* agent;
        int side;
        int target = -1;
    };
    std::vector<Soldier> soldiers;
    for (int side = 0; side < 2; ++side) {
        const float toward = side == 0 ? 1.0f : -1.0f;
        for (int rank = 0; rank < kArmyRanks; ++rank) {
            for (int file = 0; file < kArmyFiles; ++file) {
                const float x = (float(file) - float(kArmyFiles - 1) * 0.5f) * kSpacing;
                const float z = -toward * (kFront + float(rank) * kSpacing);
                GameObject& go = GameObject::Create("Unit");
                go.GetTransform().SetPosition({x, 0, z});
                NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
                agent.radius = kRadius;
                agent.speed = kSpeed;
                ASSERT_TRUE(agent.SetDestination({x, 0, toward * 25.0f}));
                soldiers.push_back({&agent, side});
            }
        }
    }

    float deepestWalking = 0.0f;
    std::string where;
    int fighting = 0;
    for (int frame = 0; frame < int(8.0f / frameTime); ++frame) {
        std::vector<glm::vec2> at(soldiers.size());
        for (std::size_t a = 0; a < soldiers.size(); ++a) at[a] = Flat(soldiers[a].agent->GetTransform().GetPosition());
        fighting = 0;
        for (std::size_t a = 0; a < soldiers.size(); ++a) {
            Soldier& s = soldiers[a];
            if (s.target < 0) {
                float nearest = kAwareness;
                for (std::size_t b = 0; b < soldiers.size(); ++b) {
                    if (soldiers[b].side == s.side) continue;
                    const float d = glm::distance(at[a], at[b]);
                    if (d < nearest) {
                        nearest = d;
                        s.target = int(b);
                    }
                }
            }
            if (s.target < 0) continue;
            const glm::vec2 enemy = at[std::size_t(s.target)];
            s.agent->SetDestination({enemy.x, 0, enemy.y});
            const bool inReach = glm::distance(at[a], enemy) < kReach;
            s.agent->SetStopped(inReach);
            fighting += inReach;
        }
        engine.Step(frameTime);
        for (std::size_t a = 0; a < soldiers.size(); ++a) {
            if (soldiers[a].agent->IsStopped()) continue;
            const glm::vec2 p = Flat(soldiers[a].agent->GetTransform().GetPosition());
            for (std::size_t b = 0; b < soldiers.size(); ++b) {
                if (b == a) continue;
                const float overlap = 2.0f * kRadius - glm::distance(p, Flat(soldiers[b].agent->GetTransform().GetPosition()));
                if (overlap > deepestWalking) {
                    deepestWalking = overlap;
                    where = "units " + std::to_string(a) + " and " + std::to_string(b) + " at frame " + std::to_string(frame);
                }
            }
        }
    }
    // The armies did meet and fight along the whole front.
    ::testing::Test::RecordProperty("deepest_walking_overlap_mm", int(deepestWalking * 1000.0f));
    ::testing::Test::RecordProperty("fighting", fighting);
    EXPECT_GE(fighting, kArmyFiles);
    EXPECT_LE(deepestWalking, kRadius * 0.25f) << where;
}

TEST(ArmiesMeeting, WalkersInTheJamKeepTheirBodiesApart) { MeetArmies(kFrame); }

// A phone that draws 30 frames a second steps the crowd as often as one that draws 60, each step
// as long, and its bodies keep as far apart.
TEST(ArmiesMeeting, WalkersInTheJamKeepTheirBodiesApartAtThirtyFramesASecond) { MeetArmies(1.0f / 30.0f); }

}  // namespace
