/*
 * Exercises NavigationWorld from registered shapes, through baking, to point and path queries on
 * the resulting mesh. The fixture tests share a walled field whose shapes are registered but not
 * yet baked, so each test chooses how the mesh comes about: through Bake, or through
 * BakeWhenNeeded and a first query or agent. The other tests build their own world for triangle
 * winding, refused shapes, refused settings and large ground. Shape calls answer 0 when refused
 * and a nonzero id otherwise, and a failed bake must leave the earlier mesh in use.
 */
#include "NavigationTestSupport.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

// A 30 m square of ground with a 12 m wall across its middle (x from -6 to 6, z from -0.5 to 0.5).
class BakeTest : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so no test goes on with a wall id
    // of 0.
    void SetUp() override {
        ASSERT_NE(world.AddGroundRectangle({-15, -15}, {15, 15}), 0u);
        // The second vector holds half sizes: 1 up and down from a centre at y 1 gives a wall that
        // stands on the ground and is 2 m high.
        wall = world.AddBoxObstacle({0, 1, 0}, {6, 1, 0.5f});
        ASSERT_NE(wall, 0u);
    }
    NavigationWorld world;
    std::uint32_t wall = 0;
};

using navigation_testing::InsideWall;

TEST_F(BakeTest, FootprintsAreCutOutAndKeepTheAgentRadiusFree) {
    ASSERT_TRUE(world.Bake());
    EXPECT_GT(world.PolygonCount(), 0);
    EXPECT_TRUE(world.SamplePosition({5, 0, 5}, 0.1f).has_value());
    // The wall, and a band of the agent radius around it, are not walkable.
    for (glm::vec3 probe : {glm::vec3(0, 0, 0), glm::vec3(3, 0, 0.8f), glm::vec3(-6.3f, 0, 0)}) {
        // The search radius is wide enough for a probe inside the wall to come out on open ground,
        // so a missing hit is an error here and not a valid answer.
        auto hit = world.SamplePosition(probe, 3.0f);
        ASSERT_TRUE(hit.has_value());
        // The margin counts from the wall's footprint. A hit at (0, 0, 0.9) would fail, since 0.9
        // - 0.5 is 0.4 and under 0.45.
        EXPECT_FALSE(InsideWall(*hit, 0.45f)) << hit->x << ", " << hit->z;
    }
    // Nothing near enough: no hit.
    EXPECT_FALSE(world.SamplePosition({0, 0, 40}, 5.0f).has_value());
}

TEST_F(BakeTest, CylinderFootprintAndRemovingAShape) {
    // An id works once: removing the same shape again answers false.
    ASSERT_TRUE(world.RemoveShape(wall));
    EXPECT_FALSE(world.RemoveShape(wall));
    std::uint32_t tower = world.AddCylinderObstacle({5, 0, 5}, 1.5f, 3.0f);
    ASSERT_NE(tower, 0u);
    ASSERT_TRUE(world.Bake());
    EXPECT_TRUE(world.SamplePosition({0, 0, 0}, 0.2f).has_value());  // the wall is gone
    auto hit = world.SamplePosition({5, 0, 5}, 4.0f);
    ASSERT_TRUE(hit.has_value());
    // Measured in the ground plane, so the hit's height plays no part: it must lie more than 1.95
    // m from the tower's axis.
    EXPECT_GT(glm::distance(glm::vec2(hit->x, hit->z), glm::vec2(5, 5)), 1.5f + 0.45f);
}

TEST_F(BakeTest, PathGoesAroundTheWall) {
    ASSERT_TRUE(world.Bake());
    NavPath path = world.FindPath({0, 0, -8}, {0, 0, 8});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The straight line from z -8 to 8 crosses the wall, so a path of only a start and an end
    // would run through it. At least one more corner has to lie between them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -8.0f, 0.1f);
    EXPECT_NEAR(path.corners.back().z, 8.0f, 0.1f);
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        // Sample each leg: no point of it lies on the wall.
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
            // Legs get a smaller margin than the 0.45 m asked of single points, so they may pass a
            // little closer to the wall's ends.
            EXPECT_FALSE(InsideWall(p, 0.3f)) << p.x << ", " << p.z;
        }
    }
}

TEST_F(BakeTest, UnreachableAndOffMeshEndsGiveTheNearestReachablePoint) {
    ASSERT_NE(world.AddGroundRectangle({20, -5}, {30, 5}), 0u);  // an island nobody can walk to
    ASSERT_TRUE(world.Bake());
    // A target on the mesh that cannot be reached gives Partial, while one off the mesh is
    // answered as its nearest mesh point and counts as Complete. The point at 16.5 is 1.5 m from
    // our edge at 15 and 3.5 m from the island at 20. Paths end near 14.4 because the mesh stops
    // short of the ground's edge.
    struct Case {
        glm::vec3 to;
        NavPathStatus status;
        float endX;
    } cases[] = {
        {{25, 0, 0}, NavPathStatus::Partial, 14.4f},    // on the island
        {{16.5f, 0, 0}, NavPathStatus::Complete, 14.4f},  // off the mesh, nearer our edge than the island
        {{-40, 0, 0}, NavPathStatus::Complete, -14.4f},  // far off the mesh
    };
    for (const Case& c : cases) {
        NavPath path = world.FindPath({0, 0, -5}, c.to);
        EXPECT_EQ(path.status, c.status) << c.to.x;
        // Must be fatal: back() on an empty vector is undefined.
        ASSERT_FALSE(path.corners.empty());
        EXPECT_NEAR(path.corners.back().x, c.endX, 0.3f) << c.to.x;
        EXPECT_NEAR(path.corners.back().z, 0.0f, 0.3f) << c.to.x;
    }
}

// The home screen sets out the field without baking it: the mesh comes when something first needs
// it, from the shapes as they are then, and an update with nobody walking needs nothing.
TEST_F(BakeTest, BakeWhenNeededBakesAtTheFirstQueryOrAgent) {
    world.BakeWhenNeeded();
    EXPECT_TRUE(world.BakePending());
    EXPECT_FALSE(world.HasNavMesh());
    world.OnUpdate(0.1f);
    EXPECT_FALSE(world.HasNavMesh()) << "no agent, no bake";
    NavPath path = world.FindPath({0, 0, -5}, {0, 0, 5});
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u) << "around the wall";
    EXPECT_TRUE(world.HasNavMesh());
    EXPECT_FALSE(world.BakePending());

    // Shapes changed after the request count: the wall is gone by the time an agent needs the mesh.
    ASSERT_TRUE(world.RemoveShape(wall));
    // A world that already has a mesh can ask again. Creating the agent then sets off the bake, as
    // the path query did before.
    world.BakeWhenNeeded();
    const auto agent = world.CreateAgent({0, 0, -5});
    EXPECT_TRUE(world.IsAgentOnNavMesh(agent));
    EXPECT_FALSE(world.BakePending());
    EXPECT_TRUE(world.SamplePosition({0, 0, 0}, 0.2f).has_value()) << "the wall's ground is walkable now";

    // A plain Bake replaces a pending one.
    world.BakeWhenNeeded();
    ASSERT_TRUE(world.Bake());
    EXPECT_FALSE(world.BakePending());
}

TEST(NavigationBake, EitherWindingIsWalkable) {
    const glm::vec3 vertices[] = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // With these vertices {0, 1, 2} has its normal along +Y and {0, 2, 1} along -Y. Both lists
    // cover the same square.
    const std::uint32_t up[] = {0, 1, 2, 0, 2, 3};
    const std::uint32_t down[] = {0, 2, 1, 0, 3, 2};
    for (auto indices : {std::span<const std::uint32_t>(up), std::span<const std::uint32_t>(down)}) {
        NavigationWorld world;
        ASSERT_NE(world.AddWalkableTriangles(vertices, indices), 0u);
        ASSERT_TRUE(world.Bake());
        EXPECT_TRUE(world.SamplePosition({0, 0, 0}, 0.1f).has_value());
    }
}

TEST(NavigationBake, BadShapesAreRefused) {
    NavigationWorld world;
    CaptureLog log;
    const glm::vec3 vertices[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // There are three vertices, so index 3 is one past the last.
    const std::uint32_t outOfRange[] = {0, 1, 3};
    const std::uint32_t notTriangles[] = {0, 1};
    const glm::vec3 nan[] = {{0, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 1}, {1, 0, 0}};
    const std::uint32_t triangle[] = {0, 1, 2};
    EXPECT_EQ(world.AddWalkableTriangles(vertices, outOfRange), 0u);
    EXPECT_EQ(world.AddWalkableTriangles(vertices, notTriangles), 0u);
    EXPECT_EQ(world.AddWalkableTriangles(nan, triangle), 0u);
    // The rectangle runs from x 1 to x 1 and has no width; the box after it has a half height of
    // 0. Flat or negative sizes are refused, not repaired.
    EXPECT_EQ(world.AddGroundRectangle({1, 1}, {1, 5}), 0u);
    EXPECT_EQ(world.AddBoxObstacle({0, 0, 0}, {1, 0, 1}), 0u);
    EXPECT_EQ(world.AddCylinderObstacle({0, 0, 0}, -1.0f, 2.0f), 0u);
    EXPECT_EQ(world.ShapeCount(), 0u);
    EXPECT_GE(log.Lines().size(), 6u);
    // Since none of the shapes above was kept, there is nothing to bake, which is a failure with
    // its own error and not an empty mesh.
    EXPECT_FALSE(world.Bake());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no walkable geometry"));
}

// The text in `field` serves twice: the error log must contain it, and the test's name is made
// from it. `apply` is a plain function pointer, so the lambdas given to it cannot capture.
struct BadSettings {
    const char* field;
    void (*apply)(NavMeshBuildSettings&);
};

class RefusedSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(RefusedSettings, KeepThePreviousMesh) {
    NavigationWorld world;
    world.AddGroundRectangle({-5, -5}, {5, 5});
    ASSERT_TRUE(world.Bake());
    int polygons = world.PolygonCount();
    world.AddBoxObstacle({0, 1, 0}, {2, 1, 2});  // would change the mesh if the bake went through

    NavMeshBuildSettings settings;
    GetParam().apply(settings);
    CaptureLog log;
    EXPECT_FALSE(world.Bake(settings));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().field));
    EXPECT_TRUE(world.HasNavMesh());
    EXPECT_EQ(world.PolygonCount(), polygons);
    // The new box covers the origin with half sizes of 2 m, so a hit within 0.1 m can only come
    // from the old mesh. The polygon count alone could match by chance.
    EXPECT_TRUE(world.SamplePosition({0, 0, 0}, 0.1f).has_value());
}

// The last case is a radius that is bad only for this ground: the square's centre is 5 m from its
// edges, so keeping 6 m clear of them leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    NavigationBake, RefusedSettings,
    ::testing::Values(BadSettings{"cellSize", [](NavMeshBuildSettings& s) { s.cellSize = 0.0f; }},
                      BadSettings{"agentRadius",
                                  [](NavMeshBuildSettings& s) { s.agentRadius = std::numeric_limits<float>::quiet_NaN(); }},
                      BadSettings{"agentHeight", [](NavMeshBuildSettings& s) { s.agentHeight = 0.0f; }},
                      BadSettings{"tileSize", [](NavMeshBuildSettings& s) { s.tileSize = 8; }},
                      BadSettings{"maxAgents", [](NavMeshBuildSettings& s) { s.maxAgents = 0; }},
                      BadSettings{"nothing is walkable", [](NavMeshBuildSettings& s) { s.agentRadius = 6.0f; }}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so the spaces in
        // "nothing is walkable" have to go.
        std::string name = info.param.field;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(NavigationBake, LargeGroundIsBakedInTiles) {
    NavigationWorld world;
    world.AddGroundRectangle({-100, -100}, {100, 100});
    NavMeshBuildSettings settings;
    settings.cellSize = 0.05f;
    // A tile is 16 x 0.05 = 0.8 m wide, so 200 m of ground needs 250 tiles a side, or 62500 in
    // all.
    settings.tileSize = 16;
    CaptureLog log;
    EXPECT_FALSE(world.Bake(settings));  // 250 x 250 tiles
    EXPECT_TRUE(log.Contains(LogLevel::Error, "more than 16384"));
    // Back to the defaults first, so that the tile size of 16 does not carry over into the second
    // bake.
    settings = {};
    settings.cellSize = 0.3f;
    ASSERT_TRUE(world.Bake(settings));
    // Runs nearly corner to corner, so it would stop short if neighbouring tiles were not joined.
    NavPath path = world.FindPath({-95, 0, -95}, {95, 0, 95});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.corners.back().x, 95.0f, 0.1f);
}

}  // namespace
