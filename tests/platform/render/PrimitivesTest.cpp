/*
 * Checks the meshes that Primitives generates and the mesh that Combine bakes from several parts.
 * One parameterised test runs the same geometric checks over a table of shapes, and the plain
 * tests after it cover sharing of equal meshes, clamping of bad parameters and combining. Winding
 * is judged the same way throughout: the cross product of two triangle edges must point to the
 * same side as the vertex normal.
 */
#include "platform/log/Log.h"
#include "platform/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace platform;

namespace {

struct PrimitiveCase {
    std::string name;
    std::function<MeshPtr()> make;
    glm::vec3 size;     // expected bounds size
    bool convex;        // every face points away from the centre
};

class PrimitiveShapeTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShapeTest, IsAClosedWellFormedMeshOfTheRequestedSize) {
    const PrimitiveCase& c = GetParam();
    MeshPtr mesh = c.make();
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->IsValid());
    ASSERT_GT(mesh->TriangleCount(), 0u);
    const Bounds& b = mesh->GetBounds();
    EXPECT_NEAR(b.Size().x, c.size.x, 1e-4f);
    EXPECT_NEAR(b.Size().y, c.size.y, 1e-4f);
    EXPECT_NEAR(b.Size().z, c.size.z, 1e-4f);
    EXPECT_NEAR(glm::length(b.Center()), 0.0f, 1e-4f);
    for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
        const MeshVertex& a = mesh->vertices[mesh->indices[t * 3]];
        const MeshVertex& bv = mesh->vertices[mesh->indices[t * 3 + 1]];
        const MeshVertex& cv = mesh->vertices[mesh->indices[t * 3 + 2]];
        ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
        // The cross product has zero length when two corners coincide, so the strict comparison
        // below also rejects collapsed triangles, for instance at the pole of a sphere.
        const glm::vec3 facing = glm::cross(bv.position - a.position, cv.position - a.position);
        // Clockwise seen from the normal's side in the left-handed world.
        ASSERT_GT(glm::dot(facing, a.normal), 0.0f) << c.name << " triangle " << t;
        // With the mesh centred on the origin, a triangle's centroid also serves as its outward
        // direction. The plane passes through the origin, so its dot product would be 0 and fail,
        // which is why its row sets convex to false.
        if (c.convex) {
            const glm::vec3 centroid = (a.position + bv.position + cv.position) / 3.0f;
            ASSERT_GT(glm::dot(centroid, a.normal), 0.0f) << c.name << " triangle " << t << " faces inwards";
        }
        for (const MeshVertex* v : {&a, &bv, &cv}) {
            ASSERT_GE(v->uv.x, 0.0f);
            ASSERT_LE(v->uv.x, 1.0f);
            ASSERT_GE(v->uv.y, 0.0f);
            ASSERT_LE(v->uv.y, 1.0f);
        }
    }
}

// Ring segment counts here are multiples of four: a ring starting on an axis then has vertices on
// both axes and spans the full diameter. With 6 segments one axis would measure about 0.87 of it
// and miss the expected size.
INSTANTIATE_TEST_SUITE_P(
    Library, PrimitiveShapeTest,
    ::testing::Values(PrimitiveCase{"Box", [] { return Primitives::Box({1, 2, 3}); }, {1, 2, 3}, true},
                      PrimitiveCase{"Cylinder", [] { return Primitives::Cylinder(0.5f, 2.0f, 8); }, {1, 2, 1}, true},
                      PrimitiveCase{"Cone", [] { return Primitives::Cone(1.0f, 1.5f, 8); }, {2, 1.5f, 2}, true},
                      PrimitiveCase{"Sphere", [] { return Primitives::Sphere(0.75f, 12, 8); }, {1.5f, 1.5f, 1.5f}, true},
                      PrimitiveCase{"Capsule", [] { return Primitives::Capsule(0.5f, 3.0f, 8, 4); }, {1, 3, 1}, true},
                      PrimitiveCase{"Plane", [] { return Primitives::Plane({4, 6}, 3); }, {4, 0, 6}, false}),
    [](const auto& info) { return info.param.name; });

TEST(PrimitivesTest, SameParametersShareOneMesh) {
    EXPECT_EQ(Primitives::Box({1, 1, 1}), Primitives::Box({1, 1, 1}));
    EXPECT_NE(Primitives::Box({1, 1, 1}), Primitives::Box({1, 1, 2}));
    // MeshPtr compares by address, so this holds only while the default arguments resolve to
    // radius 0.5, height 1 and 12 segments.
    EXPECT_EQ(Primitives::Cylinder(0.5f, 1.0f, 12), Primitives::Cylinder());
    EXPECT_NE(Primitives::Cylinder(0.5f, 1.0f, 12), Primitives::Cylinder(0.5f, 1.0f, 13));
    EXPECT_NE(Primitives::Cylinder(0.5f, 1.0f), Primitives::Cone(0.5f, 1.0f)) << "kinds never collide in the cache";
}

TEST(PrimitivesTest, BadParametersAreClampedWithAWarning) {
    CaptureLog log;
    MeshPtr tiny = Primitives::Box({-1, 1, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "box width"));
    EXPECT_TRUE(tiny->IsValid());
    MeshPtr coarse = Primitives::Cylinder(0.5f, 1.0f, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cylinder segments"));
    // One segment is raised to 3, and the lookup uses the raised value, so both requests end in
    // the same mesh.
    EXPECT_EQ(coarse, Primitives::Cylinder(0.5f, 1.0f, 3));
    // A capsule can never be shorter than its two half spheres.
    EXPECT_NEAR(Primitives::Capsule(0.5f, 0.2f)->GetBounds().Size().y, 1.0f, 1e-4f);
}

TEST(PrimitivesTest, CombineBakesPlacementAndColourIntoOneMesh) {
    const glm::vec4 red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    const MeshPart parts[] = {
        {Primitives::Box({1, 1, 1}), glm::mat4(1.0f), grey},
        {Primitives::Cone(0.5f, 1.0f, 6), glm::translate(glm::mat4(1.0f), {0, 1, 0}), red},
        {nullptr, glm::mat4(1.0f), red},
    };
    CaptureLog log;
    MeshPtr tower = Primitives::Combine(parts, "Tower");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "part 2"));
    // Vertices are laid out in part order, so the cone's first vertex sits right after the last
    // one of the box. The null third part, index 2, adds nothing but the warning.
    const std::size_t boxVerts = parts[0].mesh->vertices.size();
    ASSERT_EQ(tower->vertices.size(), boxVerts + parts[1].mesh->vertices.size());
    EXPECT_EQ(tower->indices.size(), parts[0].mesh->indices.size() + parts[1].mesh->indices.size());
    EXPECT_TRUE(tower->IsValid());
    EXPECT_EQ(tower->vertices.front().colour, grey);
    EXPECT_EQ(tower->vertices[boxVerts].colour, red);
    // The box spans -0.5 to 0.5 in y; the cone of height 1, raised by 1, spans 0.5 to 1.5.
    EXPECT_NEAR(tower->GetBounds().max.y, 1.5f, 1e-5f);
    EXPECT_NEAR(tower->GetBounds().min.y, -0.5f, 1e-5f);
    EXPECT_NE(tower, Primitives::Combine(parts, "Tower")) << "composites are never cached";
}

TEST(PrimitivesTest, CombineKeepsFacesOutwardUnderAMirror) {
    const MeshPart parts[] = {{Primitives::Box({1, 1, 1}), glm::scale(glm::mat4(1.0f), {-1, 1, 1}), glm::vec4(1)}};
    MeshPtr mirrored = Primitives::Combine(parts);
    // A scale of -1 on one axis reverses the winding, so Combine has to swap the index order to
    // pass the first check. The second fails if positions are mirrored but normals are not: a +x
    // face would land at x = -0.5 with its normal still pointing to +x.
    for (std::size_t t = 0; t < mirrored->TriangleCount(); ++t) {
        const MeshVertex& a = mirrored->vertices[mirrored->indices[t * 3]];
        const MeshVertex& b = mirrored->vertices[mirrored->indices[t * 3 + 1]];
        const MeshVertex& c = mirrored->vertices[mirrored->indices[t * 3 + 2]];
        ASSERT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
        ASSERT_GT(glm::dot((a.position + b.position + c.position) / 3.0f, a.normal), 0.0f);
    }
}

}  // namespace
