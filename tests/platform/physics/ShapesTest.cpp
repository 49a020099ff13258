/*
 * Checks the overlap test and the bounds of spheres, boxes and capsules directly, with no world or
 * engine. A table of named pairs feeds one parameterised test, which asks for the overlap in both
 * argument orders. Many pairs lie just inside or just outside contact, so a small error in a
 * distance or a separating axis flips a result. Exact touching counts as overlap.
 */
#include "platform/physics/Shapes.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

using namespace platform;

namespace {

// The constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1, 0, 0, 0);
// Turns a box about the vertical, so a half extent of 1 in x and z reaches sqrt(2), about 1.414,
// along both axes.
const glm::quat kYaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct OverlapCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    bool overlaps;
};

class ShapesOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapesOverlapTest, AgreesBothWays) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlaps);
    // Swapped arguments must agree, whichever shape type comes first.
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlaps);
}

// Box sizes here are half extents, so unit boxes 2 apart just touch. The corner sphere is
// sqrt(0.8² + 0.8²) = 1.13 from the box, more than its radius of 1. The turned box at 2.3 reaches
// back to x = 0.886, inside the other's bounds, yet along the diagonal the centres are 3.25 apart
// against a combined reach of 2.41. The skimming capsule's underside is at 1.01, and a radius of
// 0.5 brings it to exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapesOverlapTest,
    ::testing::Values(
        OverlapCase{"SpheresApart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1), false},
        OverlapCase{"SpheresTouching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1), true},
        OverlapCase{"ZeroRadiusPointInside", WorldShape::Sphere({0.5f, 0, 0}, 0), WorldShape::Sphere({0, 0, 0}, 1), true},
        // The box's corner is farther than its face: a sphere beside the corner diagonal misses.
        OverlapCase{"SphereNearBoxCorner", WorldShape::Sphere({1.8f, 1.8f, 0}, 1),
                    WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity), false},
        OverlapCase{"SphereOnBoxFace", WorldShape::Sphere({1.9f, 0, 0}, 1),
                    WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity), true},
        // Turned 45° the box reaches sqrt(2) along x.
        OverlapCase{"SphereReachesRotatedBoxEdge", WorldShape::Sphere({2.3f, 0, 0}, 1),
                    WorldShape::Box({0, 0, 0}, {1, 1, 1}, kYaw45), true},
        OverlapCase{"SphereMissesRotatedBox", WorldShape::Sphere({2.5f, 0, 0}, 1),
                    WorldShape::Box({0, 0, 0}, {1, 1, 1}, kYaw45), false},
        OverlapCase{"SphereBesideCapsuleBody", WorldShape::Sphere({1.4f, 0.5f, 0}, 1),
                    WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), true},
        OverlapCase{"SphereAboveCapsuleCap", WorldShape::Sphere({0, 2.6f, 0}, 1),
                    WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), false},
        OverlapCase{"BoxesFaceToFace", WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity),
                    WorldShape::Box({2, 0, 0}, {1, 1, 1}, kIdentity), true},
        // Axis-aligned bounds overlap, but the turned box's edge axis separates them.
        OverlapCase{"BoxesSeparatedOnlyByRotatedAxis", WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity),
                    WorldShape::Box({2.3f, 2.3f, 0}, {1, 1, 1}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))),
                    false},
        OverlapCase{"BoxInsideBox", WorldShape::Box({0, 0, 0}, {5, 5, 5}, kIdentity),
                    WorldShape::Box({1, 1, 1}, {0.1f, 0.1f, 0.1f}, kYaw45), true},
        OverlapCase{"CapsuleAcrossBox", WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity),
                    WorldShape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.1f), true},
        OverlapCase{"CapsuleSkimsBoxCorner", WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity),
                    WorldShape::Capsule({-5, 1.5f, 0}, {5, 1.5f, 0}, 0.49f), false},
        OverlapCase{"CapsuleReachesBoxTop", WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity),
                    WorldShape::Capsule({-5, 1.5f, 0}, {5, 1.5f, 0}, 0.5f), true},
        OverlapCase{"CrossedCapsules", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
                    WorldShape::Capsule({0, 0.3f, -1}, {0, 0.3f, 1}, 0.2f), true},
        OverlapCase{"ParallelCapsulesApart", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
                    WorldShape::Capsule({-1, 0.5f, 0}, {1, 0.5f, 0}, 0.2f), false}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST(WorldShapeTest, BoundsCoverRotatedBoxAndCapsule) {
    // The centre at x = 1 shifts only that axis: x reaches 2.414 while z goes down to -1.414.
    // Height is untouched by a turn about y. Rotation rounds, hence the tolerances.
    Aabb box = WorldShape::Box({1, 0, 0}, {1, 1, 1}, kYaw45).Bounds();
    EXPECT_NEAR(box.max.x, 1 + std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(box.min.z, -std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(box.max.y, 1.0f, 1e-5f);

    // The end points grow by the radius on all axes, so y spans 1 + 0.5 either way. These values
    // are exact in float, which allows plain equality.
    Aabb capsule = WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f).Bounds();
    EXPECT_EQ(capsule.min, glm::vec3(-0.5f, -1.5f, -0.5f));
    EXPECT_EQ(capsule.max, glm::vec3(0.5f, 1.5f, 0.5f));
}

}  // namespace
