/*
 * Runs rigid bodies through engine steps of 0.02 s and checks the motion that comes out against
 * hand-worked numbers. The tests create bodies through the fixture, change gravity, forces or body
 * settings, step the engine, and then read transforms and velocities back. Changes made between
 * steps take effect in the next one, so set-up comes before stepping. Tests that need exact
 * velocities switch gravity off first, so that only the effect under test remains.
 */
#include "PhysicsTestSupport.h"

#include "platform/log/Log.h"

#include <cmath>

using namespace platform;
using namespace physics_test;

namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // The collider exists before the body is added. Every ball has radius 0.5 and the same name,
    // so name queries can tell balls apart only by where they look.
    Rigidbody& Ball(glm::vec3 position, float mass = 1.0f) {
        auto& c = Sphere("ball", position, 0.5f);
        auto& rb = c.GetGameObject().AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }
    // Rounds to the nearest step count, since plain truncation would lose a step when the quotient
    // lands just below a whole number. One second is 50 steps.
    void Seconds(float s) { engine->StepFrames(static_cast<int>(std::lround(s / 0.02f)), 0.02f); }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndKinematicOrWeightlessDoNot) {
    auto& falling = Ball({0, 100, 0});
    auto& kinematic = Ball({10, 100, 0});
    kinematic.SetKinematic(true);
    auto& floating = Ball({20, 100, 0});
    floating.SetUseGravity(false);
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -9.81f, 0));
    // Updating velocity before position drops the body 9.81 × 0.0004 × 1275 = 5.003 m in 50 steps,
    // 0.098 m more than the exact 4.905, which the tolerance covers.
    Seconds(1.0f);
    // Semi-implicit Euler at 50 Hz: within a few percent of g t² / 2.
    EXPECT_NEAR(falling.GetTransform().GetPosition().y, 100 - 4.905f, 0.15f);
    EXPECT_NEAR(falling.GetVelocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(kinematic.GetTransform().GetPosition(), glm::vec3(10, 100, 0));
    EXPECT_EQ(floating.GetTransform().GetPosition(), glm::vec3(20, 100, 0));

    // The collider moved with its body.
    EXPECT_EQ(SphereNames(falling.GetTransform().GetPosition(), 0.1f), (Names{"ball"}));
    EXPECT_EQ(SphereNames({0, 100, 0}, 0.1f), Names{});
}

// Bullet's world is made when the first body enters it: a gravity set before then must reach it,
// and one set afterwards too.
TEST_F(RigidbodyTest, GravitySetBeforeTheFirstBodyAndAfterBothApply) {
    world.SetGravity({0, -2, 0});
    auto& ball = Ball({0, 100, 0});
    Seconds(1.0f);
    EXPECT_NEAR(ball.GetVelocity().y, -2.0f, 1e-3f);
    // Replaces the old gravity and leaves the speed already gained, so y stays at -2 while x grows
    // to 4.
    world.SetGravity({4, 0, 0});
    Seconds(1.0f);
    EXPECT_NEAR(ball.GetVelocity().x, 4.0f, 1e-3f);
    EXPECT_NEAR(ball.GetVelocity().y, -2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, LandsOnAStaticColliderAndRests) {
    // The last argument is the full size: height 1 centred at -0.5 puts the top at y = 0, so the
    // ball comes to rest with its centre at 0.5.
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& ball = Ball({0, 3, 0});
    Seconds(3.0f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.GetVelocity().y, 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedVx;  // after one 0.02 s step with 10 units along x on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    world.SetGravity({0, 0, 0});
    float x = 0.0f;
    for (const Case& c : cases) {
        // Earlier balls stay in the world, so each new one starts 10 m further along and they
        // never meet.
        auto& rb = Ball({x += 10.0f, 0, 0}, 2.0f);
        rb.AddForce({10, 0, 0}, c.mode);
        engine->Step(0.02f);
        EXPECT_NEAR(rb.GetVelocity().x, c.expectedVx, 1e-4f) << "mode " << static_cast<int>(c.mode);
        engine->Step(0.02f);  // a force lasts one step only
        EXPECT_NEAR(rb.GetVelocity().x, c.expectedVx, 1e-4f) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, TorqueVelocityChangeSpinsAndAngularDragSlows) {
    world.SetGravity({0, 0, 0});
    auto& rb = Ball({0, 0, 0});
    rb.SetAngularDrag(0.0f);
    rb.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    engine->Step(0.02f);
    EXPECT_NEAR(rb.GetAngularVelocity().y, 3.0f, 1e-4f);
    EXPECT_NE(rb.GetTransform().GetRotation(), glm::quat(1, 0, 0, 0));
    // One step keeps 1 - 5 × 0.02 = 0.9 of the spin.
    rb.SetAngularDrag(5.0f);
    engine->Step(0.02f);
    EXPECT_NEAR(rb.GetAngularVelocity().y, 3.0f * 0.9f, 1e-3f);
}

TEST_F(RigidbodyTest, DragShrinksVelocityPerSecondWithoutReversing) {
    world.SetGravity({0, 0, 0});
    auto& rb = Ball({0, 0, 0});
    rb.SetVelocity({10, 0, 0});
    rb.SetDrag(5.0f);
    engine->Step(0.02f);
    EXPECT_NEAR(rb.GetVelocity().x, 9.0f, 1e-3f);
    // Here 1 - 1000 × 0.02 is -19, which unclamped would throw the body back at -171; the factor
    // has to stop at zero.
    rb.SetDrag(1000.0f);
    engine->Step(0.02f);
    EXPECT_EQ(rb.GetVelocity().x, 0.0f);
}

// The launch that framework code computes: v = (dx / T, (dy - g T² / 2) / T, dz / T) reaches the
// target after T seconds of free flight.
TEST_F(RigidbodyTest, BallisticLaunchReachesItsTarget) {
    auto& rb = Ball({0, 0, 0});
    glm::vec3 target(10, 2, 0);
    float t = 1.0f;
    float g = Physics::Gravity().y;
    // Gravity's y is negative, so subtracting its half adds lift: (2 + 4.905) / 1 = 6.905 upwards.
    rb.SetVelocity({target.x / t, (target.y - 0.5f * g * t * t) / t, target.z / t});
    EXPECT_NEAR(rb.GetVelocity().x, 10.0f, 1e-5f);
    Seconds(t);
    EXPECT_NEAR(glm::length(rb.GetTransform().GetPosition() - target), 0.0f, 0.15f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    world.SetGravity({0, 0, 0});
    auto& pusher = Ball({-2, 0, 0}, 5.0f);
    pusher.SetKinematic(true);
    auto& ball = Ball({0, 0, 0});
    for (int i = 0; i < 50; ++i) {
        glm::vec3 p = pusher.GetTransform().GetPosition();
        // Moving 0.05 m per 0.02 s step gives 2.5 m/s, and 50 moves carry the pusher from -2 to
        // 0.5. With two radii of 0.5, a ball just kept in contact is already near 1.5.
        pusher.GetTransform().SetPosition(p + glm::vec3(0.05f, 0, 0));
        engine->Step(0.02f);
    }
    EXPECT_NEAR(pusher.GetTransform().GetPosition().x, 0.5f, 1e-4f);
    EXPECT_GT(ball.GetTransform().GetPosition().x, 1.0f) << "the kinematic body pushed the ball away";
    glm::vec3 driven = pusher.GetVelocity();
    EXPECT_NEAR(driven.x, 2.5f, 1e-3f) << "a kinematic body's velocity is that of its moves";
    pusher.AddForce({1000, 0, 0}, ForceMode::Impulse);  // ignored while kinematic
    EXPECT_EQ(pusher.GetVelocity(), driven);
}

TEST_F(RigidbodyTest, TeleportedBodyStartsFromItsNewPlaceAndKeepsSettingsOutsideTheWorld) {
    auto& rb = Ball({0, 50, 0});
    Seconds(0.2f);
    // The next step must take up this position, or the body would write its old place back over
    // it.
    rb.GetTransform().SetPosition({100, 10, 0});
    engine->Step(0.02f);
    EXPECT_NEAR(rb.GetTransform().GetPosition().x, 100.0f, 1e-4f);
    EXPECT_LT(rb.GetTransform().GetPosition().y, 10.0f);

    rb.SetEnabled(false);
    glm::vec3 kept = rb.GetVelocity();
    EXPECT_LT(kept.y, 0.0f);
    // Set while the body is out of the world, so the value has to be kept and handed over on
    // enabling. The check follows with no step between, as gravity would otherwise change y.
    rb.SetVelocity({1, 0, 0});
    glm::vec3 before = rb.GetTransform().GetPosition();
    Seconds(0.2f);
    EXPECT_EQ(rb.GetTransform().GetPosition(), before) << "a disabled body is not simulated";
    rb.SetEnabled(true);
    EXPECT_EQ(rb.GetVelocity(), glm::vec3(1, 0, 0));
}

TEST_F(RigidbodyTest, ContinuousModeStopsAFastBodyAtAThinWall) {
    world.SetGravity({0, 0, 0});
    Box("wall", {10, 0, 0}, {0.1f, 10, 10});
    struct Case {
        CollisionDetectionMode mode;
        bool passes;
    };
    for (Case c : {Case{CollisionDetectionMode::Discrete, true}, Case{CollisionDetectionMode::Continuous, false}}) {
        auto& rb = Ball({0, 0, 0});
        rb.SetCollisionDetectionMode(c.mode);
        rb.SetVelocity({400, 0, 0});  // 8 m per step: jumps the wall in one step when discrete
        // The discrete ball stands at 8, 16 and 24 m. Its front at 8.5 and then its back at 15.5
        // both miss the wall, which spans 9.95 to 10.05.
        engine->StepFrames(3, 0.02f);
        EXPECT_EQ(rb.GetTransform().GetPosition().x > 10.0f, c.passes) << "mode " << static_cast<int>(c.mode);
        Destroy(rb.GetGameObject());
        engine->Step(0.0f);
    }
}

TEST_F(RigidbodyTest, BadSettingsAreRefusedWithALogLine) {
    auto& rb = Ball({0, 0, 0});
    // Capturing starts after the ball is made, so the four lines counted below are one for each
    // refused call.
    CaptureLog log;
    rb.SetMass(0.0f);
    // NaN compares false with everything, so a test for mass <= 0 alone would let it through.
    rb.SetMass(NAN);
    rb.SetDrag(-1.0f);
    rb.AddForce({NAN, 0, 0});
    EXPECT_EQ(rb.GetMass(), 1.0f);
    EXPECT_EQ(rb.GetDrag(), 0.0f);
    EXPECT_EQ(log.Lines().size(), 4u);
    // A NaN force that had been stored would spread to the position in this step.
    engine->Step(0.02f);
    EXPECT_TRUE(std::isfinite(rb.GetTransform().GetPosition().y));
}

TEST_F(RigidbodyTest, ColliderOnAChildMovesWithTheParentsBody) {
    auto& root = GameObject::Create("root");
    root.GetTransform().SetPosition({0, 20, 0});
    auto& child = GameObject::Create("child", root.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 2});
    auto& collider = child.AddComponent<SphereCollider>();
    // The body sits on the root while the sphere is on a child 2 m away, so attaching has to
    // search down the hierarchy. Disabling the body must undo the link.
    auto& rb = root.AddComponent<Rigidbody>();  // after the collider: it must pick it up
    EXPECT_EQ(collider.GetAttachedRigidbody(), &rb);
    Seconds(0.5f);
    float y = root.GetTransform().GetPosition().y;
    EXPECT_LT(y, 19.0f);
    EXPECT_EQ(SphereNames({0, y, 2}, 0.1f), (Names{"child"}));
    rb.SetEnabled(false);
    EXPECT_EQ(collider.GetAttachedRigidbody(), nullptr);
}

}  // namespace
