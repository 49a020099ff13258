// Physics bodies on the bus, the ballistic launch on Bullet bodies and gravity, collider switches.

#include "KitTestSupport.h"

#include "kit/physics/QvPhysicsBody.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Quorvel;
using namespace Quorvel::Physics;

// One simulated second is 50 of these frames.
constexpr float kPhysicsStep = 0.02f;  // one physics step per frame

// Empty types used as template arguments: they carry no data and serve to tell one body channel
// from another.
struct Ball {};
struct Crate {};

class PhysicsBodyTest : public ::testing::Test {
protected:
    platform::Rigidbody& Body(const std::string& name, glm::vec3 at) {
        auto& go = platform::GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        go.AddComponent<platform::SphereCollider>().SetRadius(0.1f);
        return go.AddComponent<platform::Rigidbody>();
    }
    platform::GameObject& Point(glm::vec3 at) {
        auto& go = platform::GameObject::Create("Target");
        go.GetTransform().SetPosition(at);
        return go;
    }
    platform::Engine engine;
    // Has to stay below the engine, since members are initialised in declaration order and this
    // one calls the engine.
    platform::PhysicsWorld& physics = engine.AddService<platform::PhysicsWorld>();
};

// The launch speed comes from the wanted flight time t. Sideways it is distance / t = 10 / 1.
// Upward it is height / t plus half of gravity times t, 0.5 + 4.905 = 5.405, so that gravity has
// used up the surplus at the moment of arrival.
TEST_F(PhysicsBodyTest, LaunchFromBelowCoversTenUnitsInOneSecondAndArrives) {
    platform::Rigidbody& ball = Body("Ball", {0, 0, 0});
    platform::GameObject& target = Point({10, 0.5f, 0});
    // A frame of zero length: no simulated time passes, so the ball is still at its start when it
    // is launched.
    engine.Step(0.0f);
    ASSERT_TRUE(QvProjectileExtensions::LaunchProjectile(ball, target.GetTransform(), 1.0f));
    const glm::vec3 v = ball.GetVelocity();
    EXPECT_FLOAT_EQ(v.x, 10.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    EXPECT_NEAR(v.y, 0.5f + 0.5f * 9.81f, 1e-4f);
    engine.StepSeconds(1.0f, kPhysicsStep);
    // Stepping in slices of 0.02 s strays from the exact parabola by roughly half of gravity *
    // time * step, 0.5 * 9.81 * 1 * 0.02 = 0.1, hence the wide tolerance.
    EXPECT_NEAR(glm::distance(ball.GetTransform().GetPosition(), target.GetTransform().GetPosition()), 0.0f, 0.15f);
}

// From above there is no upward speed. The fall time follows from the height, sqrt(2 * 4.905 /
// 9.81) = 1 s, and the sideways speed is what covers 3 units in that time.
TEST_F(PhysicsBodyTest, LaunchFromAbovePushesSidewaysOnceAndLandsOnTheLowerTarget) {
    platform::Rigidbody& ball = Body("Ball", {0, 4.905f, 0});  // 1 s of fall
    // A kinematic body is not moved by forces or gravity, so the launch has to switch this off for
    // the ball to fly.
    ball.SetKinematic(true);
    platform::GameObject& target = Point({3, 0, 0});
    engine.Step(0.0f);
    // The 99 shows that the flight time passed in plays no part here: the ball still lands after
    // the one second its height dictates.
    ASSERT_TRUE(QvProjectileExtensions::LaunchProjectile(ball, target.GetTransform(), 99.0f));
    EXPECT_FALSE(ball.IsKinematic());
    engine.StepSeconds(1.0f, kPhysicsStep);
    const glm::vec3 at = ball.GetTransform().GetPosition();
    EXPECT_NEAR(at.x, 3.0f, 0.1f);
    EXPECT_NEAR(at.y, 0.0f, 0.15f);
    EXPECT_GT(glm::length(ball.GetAngularVelocity()), 0.0f);
}

// At equal height the fall time is zero, and dividing 5 units by it would give an infinite speed.
// The launch must return false and leave the body as it found it.
TEST_F(PhysicsBodyTest, LaunchFromAboveOntoATargetThatIsNotLowerIsRefusedWithALogLine) {
    platform::Rigidbody& ball = Body("Ball", {0, 2, 0});
    // With gravity off, a refused launch leaves the ball exactly where it was, so position and
    // velocity can be compared for equality.
    ball.SetUseGravity(false);
    platform::GameObject& level = Point({5, 2, 0});
    engine.Step(0.0f);
    platform::CaptureLog log;
    EXPECT_FALSE(QvProjectileExtensions::LaunchProjectile(ball, level.GetTransform(), 1.0f));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "not lower"));
    engine.StepSeconds(0.2f, kPhysicsStep);
    const glm::vec3 v = ball.GetVelocity();
    // Checked apart from the comparison below, so that a failure tells an infinite or NaN speed
    // from an ordinary wrong one.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(v, glm::vec3(0.0f));
    EXPECT_EQ(ball.GetTransform().GetPosition(), glm::vec3(0, 2, 0));
}

TEST_F(PhysicsBodyTest, EachChannelObeysOnlyItsOwnRecordsWhileEnabled) {
    platform::Rigidbody& ballBody = Body("Ball", {0, 0, 0});
    platform::Rigidbody& crateBody = Body("Crate", {5, 0, 0});
    auto& ball = ballBody.GetGameObject().AddComponent<QvPhysicsBody<Ball>>();
    ball.rb = &ballBody;
    auto& crate = crateBody.GetGameObject().AddComponent<QvPhysicsBody<Crate>>();
    crate.rb = &crateBody;
    engine.Step(0.0f);

    // VelocityChange ignores the mass, so the 3 passed in is the speed that comes out. No frame
    // runs in between: the record has taken effect when the call returns.
    Events::QvPhysicsBodyEvent<Ball>::AddForce({0, 0, 3}, platform::ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(ball.GetVelocity().z, 3.0f);
    EXPECT_FLOAT_EQ(crate.GetVelocity().z, 0.0f);
    Events::QvPhysicsBodyEvent<Ball>::ResetVelocity();
    EXPECT_EQ(ball.GetVelocity(), glm::vec3(0.0f));
    Events::QvPhysicsBodyEvent<Crate>::SetKinematic(true);
    EXPECT_TRUE(crateBody.IsKinematic());
    EXPECT_FALSE(ballBody.IsKinematic());

    // Ten units away in one second, so the x speed is 10. That value also serves below as the mark
    // that a later reset did not get through.
    platform::GameObject& up = Point({10, 1, 0});
    Events::QvPhysicsBodyEvent<Ball>::LaunchProjectile(&up.GetTransform(), 1.0f);
    EXPECT_FLOAT_EQ(ball.GetVelocity().x, 10.0f);

    // A disabled body no longer obeys its channel, so the reset leaves the speed at 10.
    ball.SetEnabled(false);
    Events::QvPhysicsBodyEvent<Ball>::ResetVelocity();
    EXPECT_FLOAT_EQ(ball.GetVelocity().x, 10.0f);
}

// Three calls on a body without its rigidbody must all return quietly, the getter with zero, yet
// together log a single line that names the missing field.
TEST_F(PhysicsBodyTest, BodyWithoutItsRigidbodyNamesTheFieldOnce) {
    auto& body = kit_testing::MakeOn<QvPhysicsBody<Ball>>("Loose");
    platform::CaptureLog log;
    body.ResetVelocity();
    body.SetKinematic(true);
    EXPECT_EQ(body.GetVelocity(), glm::vec3(0.0f));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("'rb'"), std::string::npos);
}

TEST_F(PhysicsBodyTest, ColliderHandlerSwitchesOnlyOnRecordsAddressedToItsObject) {
    auto& go = platform::GameObject::Create("Ball");
    auto& collider = go.AddComponent<platform::SphereCollider>();
    auto& handler = go.AddComponent<QvColliderHandler>();
    handler.collider = &collider;
    auto& other = platform::GameObject::Create("Other");
    engine.Step(0.0f);

    using Events::ColliderHandlerEvent;
    using Events::ColliderHandlerEventType;
    // The channel is shared by all handlers, and the obj in the record decides who acts. A record
    // for another object leaves this collider on.
    ColliderHandlerEvent::Trigger(&other, ColliderHandlerEventType::DisableCollider);
    EXPECT_TRUE(collider.IsEnabled());
    ColliderHandlerEvent::Trigger(&go, ColliderHandlerEventType::EnableTrigger);
    EXPECT_TRUE(collider.IsTrigger());
    ColliderHandlerEvent::Trigger(&go, ColliderHandlerEventType::DisableTrigger);
    EXPECT_FALSE(collider.IsTrigger());
    ColliderHandlerEvent::Trigger(&go, ColliderHandlerEventType::DisableCollider);
    EXPECT_FALSE(collider.IsEnabled());
    // A disabled collider is taken out of the physics world, not just flagged, and enabling puts
    // it back.
    EXPECT_FALSE(collider.IsInWorld());
    ColliderHandlerEvent::Trigger(&go, ColliderHandlerEventType::EnableCollider);
    EXPECT_TRUE(collider.IsInWorld());

    // This component works through its list of handlers, so one call switches off the colliders
    // they hold.
    auto& all = go.AddComponent<QvDisableColliders>();
    all.colliderHandlers.emplace_back(&handler);
    all.DisableColliders();
    EXPECT_FALSE(collider.IsEnabled());

    Events::ColliderHandlerEvent e;
    e.obj = &go;
    // No enumerator has this value. The record is addressed to the handler's own object, as
    // otherwise it would be skipped before its type was looked at.
    e.eventType = static_cast<ColliderHandlerEventType>(9);
    EXPECT_THROW(handler.OnQvEvent(e), std::out_of_range);
}

}  // namespace
