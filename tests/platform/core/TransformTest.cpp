/*
 * Checks the conversions between local and world space, rotation helpers, change stamps and
 * parenting rules of transforms. Each test creates its own engine first and then builds small
 * hierarchies of objects in it. Expected poses are either worked out by hand or taken from the
 * matrix of the same transform, and are compared with a small tolerance.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

using namespace platform;

namespace {

// Compares each component with an absolute tolerance of 0.0001, so values that went through
// rotations need not match bit for bit.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                           << b.y << "," << b.z;
}

TEST(TransformTest, WorldAndLocalThroughParents) {
    Engine engine;
    auto& parent = GameObject::Create("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& child = GameObject::Create("c", parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z to +X; scale 2 doubles the offset.
    ExpectNear(child.GetTransform().GetPosition(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    // The offset from the parent is (0, 0, -4). Yaw 90 turns +X to -Z, so undoing it gives (4, 0,
    // 0), and dividing by the scale of 2 gives the local (2, 0, 0).
    child.GetTransform().SetPosition({10, 0, -4});
    ExpectNear(child.GetTransform().GetLocalPosition(), {2, 0, 0});
    // Reparenting keeps the world pose.
    child.GetTransform().SetParent(nullptr);
    ExpectNear(child.GetTransform().GetPosition(), {10, 0, -4});
    // The child never had a scale of its own, so it takes over the former parent's 2 to keep its
    // world size.
    ExpectNear(child.GetTransform().GetLossyScale(), {2, 2, 2});
}

TEST(TransformTest, PointsThroughAChainMatchItsMatrix) {
    // Non-uniform scales under rotated parents: the per-level path must agree with the matrix the
    // renderer draws with, both ways.
    Engine engine;
    auto& root = GameObject::Create("root");
    root.GetTransform().SetLocalPosition({3, -1, 7});
    root.GetTransform().SetLocalEulerAngles({10, 35, -20});
    root.GetTransform().SetLocalScale({2, 0.5f, 3});
    auto& middle = GameObject::Create("middle", root.GetTransform());
    middle.GetTransform().SetLocalPosition({-1, 2, 0.5f});
    middle.GetTransform().SetLocalEulerAngles({0, -70, 45});
    middle.GetTransform().SetLocalScale({1, 4, 0.25f});
    auto& leaf = GameObject::Create("leaf", middle.GetTransform());
    leaf.GetTransform().SetLocalPosition({0.5f, 0.25f, -2});
    const Transform& t = leaf.GetTransform();
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, 2, 3), glm::vec3(-4, 0.5f, 9)}) {
        // The fourth component of 1 makes the matrix apply its translation as well; with 0 only
        // rotation and scale would act.
        const glm::vec3 world(t.LocalToWorldMatrix() * glm::vec4(p, 1.0f));
        ExpectNear(t.TransformPoint(p), world);
        ExpectNear(t.InverseTransformPoint(world), p);
    }
    // The leaf's origin is its local position seen from the middle object, so the middle's matrix
    // must carry it to the same world point.
    ExpectNear(t.GetPosition(), glm::vec3(middle.GetTransform().LocalToWorldMatrix() * glm::vec4(0.5f, 0.25f, -2, 1)));
    // Setting a world position has to be turned into a local one through both scaled and rotated
    // parents, and reading it back must undo that.
    leaf.GetTransform().SetPosition({1, 1, 1});
    ExpectNear(leaf.GetTransform().GetPosition(), {1, 1, 1});
}

TEST(TransformTest, EulerLookAtAndRotate) {
    Engine engine;
    auto& t = GameObject::Create("t").GetTransform();
    // The angles are expected back in the form they were given: 350 stays 350 and does not return
    // as -10. All pitches stay clear of straight up and down, where yaw and roll cannot be told
    // apart.
    for (glm::vec3 e : {glm::vec3(0, 45, 0), glm::vec3(30, 200, 10), glm::vec3(350, 10, 5)}) {
        t.SetEulerAngles(e);
        ExpectNear(t.GetEulerAngles(), e);
    }
    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    t.LookAt({3, 0, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    // glm's quaternion constructor takes w first, so this is the identity and clears the turn left
    // by LookAt.
    t.SetRotation(glm::quat(1, 0, 0, 0));
    t.Rotate({0, 90, 0});
    // The same quarter turn that takes +Z to +X takes +X to -Z.
    ExpectNear(t.Right(), {0, 0, -1});
    // The move runs along the object's own axes: its +Z now points to world +X, so 2 forward ends
    // at (2, 0, 0).
    t.Translate({0, 0, 2});
    ExpectNear(t.GetPosition(), {2, 0, 0});
}

TEST(TransformTest, ChangeStampMovesOnForRealChangesOnly) {
    Engine engine;
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", parent.GetTransform());
    auto& other = GameObject::Create("o");
    // Must equal the position that the first case writes again, or that case would be a real
    // change.
    child.GetTransform().SetLocalPosition({1, 2, 3});
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and get the three
        // transforms as arguments.
        void (*write)(Transform& parent, Transform& child, Transform& other);
        bool moves;
    } cases[] = {
        {"the same local position", [](Transform&, Transform& c, Transform&) { c.SetLocalPosition({1, 2, 3}); }, false},
        {"the same world position", [](Transform&, Transform& c, Transform&) { c.SetPosition(c.GetPosition()); }, false},
        {"the same rotation", [](Transform&, Transform& c, Transform&) { c.SetRotation(c.GetRotation()); }, false},
        {"the same scale", [](Transform&, Transform& c, Transform&) { c.SetLocalScale(c.GetLocalScale()); }, false},
        {"the same parent", [](Transform& p, Transform& c, Transform&) { c.SetParent(&p); }, false},
        {"a read", [](Transform&, Transform& c, Transform&) { (void)c.GetPosition(); }, false},
        {"a new local position", [](Transform&, Transform& c, Transform&) { c.SetLocalPosition({1, 2, 4}); }, true},
        {"a turn", [](Transform&, Transform& c, Transform&) { c.Rotate({0, 10, 0}); }, true},
        {"a new scale", [](Transform&, Transform& c, Transform&) { c.SetLocalScale({2, 2, 2}); }, true},
        {"the parent moved", [](Transform& p, Transform&, Transform&) { p.Translate({0, 1, 0}); }, true},
        {"another parent, same local pose",
         [](Transform&, Transform& c, Transform& o) { c.SetParent(&o, false); }, true},
        {"back to the first parent", [](Transform& p, Transform& c, Transform&) { c.SetParent(&p, false); }, true},
        {"an unrelated object moved", [](Transform&, Transform&, Transform& o) { o.Translate({1, 0, 0}); }, false},
    };
    // The cases run in order on the same objects and build on one another. After "the parent
    // moved" the first parent stands at (0, 1, 0) and the other object at the origin, so changing
    // parents with an unchanged local pose really moves the child in the world.
    for (const Case& c : cases) {
        // Read anew for each case, so only that case's own write can make the difference.
        const std::uint64_t before = child.GetTransform().ChangeStamp();
        c.write(parent.GetTransform(), child.GetTransform(), other.GetTransform());
        EXPECT_EQ(child.GetTransform().ChangeStamp() != before, c.moves) << c.name;
    }
}

TEST(TransformTest, RefusesCycles) {
    Engine engine;
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", a.GetTransform());
    // Would make each object the parent of the other; the call is refused without throwing and
    // both links stay as they were.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(b.GetTransform().GetParent(), &a.GetTransform());
}

}  // namespace
