// Curve movement: the timing of the end, velocity tracking, the hand-over to the Bullet body and
// the records addressed to one object.

#include "KitTestSupport.h"

#include "framework/events/ColliderHandlerEvent.h"
#include "kit/curves/QvBezierCurve.h"
#include "kit/physics/QvPhysicsBody.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace Quorvel;
using namespace Quorvel::Curves;

// A quarter of a second is exact in binary, so four frames add up to exactly 1 with no rounding.
constexpr float kCurveFrame = 0.25f;

// Sets up a ball that the curve carries: the body is kinematic without gravity, and the collider
// is a disabled trigger. Each of these settings is the opposite of what the hand-over leaves
// behind, so a skipped part of it is noticed. The points lie in the plane x = 0, rising to y = 2
// at the controls and ending 8 units along z.
class BezierCurveTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto point = [](const char* name, glm::vec3 at) -> platform::Transform* {
            auto& go = platform::GameObject::Create(name);
            go.GetTransform().SetPosition(at);
            return &go.GetTransform();
        };
        points = {point("Start", {0, 0, 0}), point("Control1", {0, 2, 2}), point("Control2", {0, 2, 6}),
                  point("End", {0, 0, 8})};
        auto& go = platform::GameObject::Create("Ball");
        collider = &go.AddComponent<platform::SphereCollider>();
        collider->SetTrigger(true);
        collider->SetEnabled(false);
        go.AddComponent<Physics::QvColliderHandler>().collider = collider;
        body = &go.AddComponent<platform::Rigidbody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        curve = &go.AddComponent<QvBezierCurve>();
        curve->physicsBody = body;
        // Completion and interruption are counted separately, so a test can also show that the
        // other one did not happen.
        curve->onCurveComplete.Add([this] { ++completed; });
        curve->onCurveInterrupted.Add([this] { ++interrupted; });
        ball = &go;
        // Lets a step pass without advancing time, so the tests start with the scene set up and no
        // travel time used.
        engine.Step(0.0f);
    }
    // Passes the middle points in travel order; swapping them would bend the path differently and
    // change the direction of the kick.
    void StartCurve() {
        const std::array<const platform::Transform*, 2> controls{points[1], points[2]};
        curve->SetupBezier(points[0], points[3], controls);
    }
    glm::vec3 At() const { return ball->GetTransform().GetPosition(); }

    platform::Engine engine;
    // Initialised from engine, so it must stay declared after it: members are initialised in
    // declaration order.
    platform::PhysicsWorld& physics = engine.AddService<platform::PhysicsWorld>();
    std::array<platform::Transform*, 4> points{};
    platform::GameObject* ball = nullptr;
    platform::SphereCollider* collider = nullptr;
    platform::Rigidbody* body = nullptr;
    QvBezierCurve* curve = nullptr;
    int completed = 0;
    int interrupted = 0;
};

TEST_F(BezierCurveTest, ReachesTheEndInTheFrameTheTimerPassesTheDurationAndHandsOverInTheNext) {
    curve->usePhysics = false;
    StartCurve();
    // The first control point lies at (0, 2, 2) from the start, so the kick has equal y and z
    // parts of about 7.07, which gives the length 10.
    const glm::vec3 kick = curve->Velocity();
    EXPECT_NEAR(glm::length(kick), 10.0f, 1e-4f);  // toward the first control point
    EXPECT_NEAR(kick.y, kick.z, 1e-4f);
    for (int frame = 0; frame < 3; ++frame) engine.Step(kCurveFrame);
    EXPECT_GT(glm::distance(At(), glm::vec3(0, 0, 8)), 0.5f);
    engine.Step(kCurveFrame);  // the timer reaches 1
    EXPECT_NEAR(glm::distance(At(), glm::vec3(0, 0, 8)), 0.0f, 1e-4f);
    // Arriving is not yet completing. The ball rests at the end for this frame, still kinematic,
    // and the callback and the hand-over come with the next step.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(curve->Velocity(), kick);  // without physics the kick is never changed

    engine.Step(kCurveFrame);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(curve->IsRunning());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->GetUseGravity());
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_FALSE(collider->IsTrigger());
    EXPECT_NEAR(glm::distance(body->GetVelocity(), kick), 0.0f, 0.5f);  // handed over before Reset cleared it
    EXPECT_EQ(curve->Velocity(), glm::vec3(0.0f));
}

TEST_F(BezierCurveTest, TrackedVelocityFallsAndDragsAndOffsetsTheCurvePoint) {
    StartCurve();
    const glm::vec3 kick = curve->Velocity();
    engine.Step(kCurveFrame);
    const glm::vec3 v = curve->Velocity();
    // Drag takes a tenth of the speed per second: z goes from about 7.07 to 7.07 - 0.18 = 6.89.
    // Gravity also takes 9.8 * 0.25 = 2.45 from y, which leaves about 4.44.
    EXPECT_NEAR(v.z, kick.z - kick.z * 0.1f * kCurveFrame, 1e-4f);
    EXPECT_NEAR(v.y, kick.y + (-kick.y * 0.1f - 9.8f) * kCurveFrame, 1e-4f);
    // The same first frame is run twice, without and then with physics. The first run gives the
    // bare curve point that the second is measured against.
    curve->usePhysics = false;
    curve->Reset();
    StartCurve();
    engine.Step(kCurveFrame);
    const glm::vec3 onCurve = At();
    // Reset ends the run before the setting changes, so both runs begin with a fresh timer and
    // kick.
    curve->Reset();
    curve->usePhysics = true;
    StartCurve();
    engine.Step(kCurveFrame);
    // Velocity() is read after the step, so the offset is the already reduced velocity times the
    // frame time and not the original kick.
    EXPECT_NEAR(glm::distance(At(), onCurve + curve->Velocity() * kCurveFrame), 0.0f, 1e-4f);
}

TEST_F(BezierCurveTest, StopRecordsAreForOneObjectAndBounceItBack) {
    StartCurve();
    engine.Step(kCurveFrame);
    Events::BezierCurveEvent::Stop(&platform::GameObject::Create("SomeoneElse"));
    EXPECT_TRUE(curve->IsRunning());

    // Enabled by hand in mid-flight while still a trigger, so the stop meets an active collider.
    collider->SetEnabled(true);
    const glm::vec3 before = curve->Velocity();
    // No step follows before the checks, so the stop has to take effect within this call. The body
    // gets the tracked velocity reversed, and the run counts as interrupted, not completed.
    Events::BezierCurveEvent::Stop(ball);
    EXPECT_FALSE(curve->IsRunning());
    EXPECT_EQ(interrupted, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(glm::distance(body->GetVelocity(), -before), 0.0f, 1e-4f);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FALSE(collider->IsTrigger());  // the stop also switched the trigger off
}

TEST_F(BezierCurveTest, SetupRecordStartsTheCurveWithItsPointsAndWithoutABodyCompletionStillEnablesTheCollider) {
    // Only the curve's reference is cleared. The Rigidbody stays on the ball, so its kinematic
    // flag can show that it was left alone.
    curve->physicsBody = nullptr;
    const std::array<const platform::Transform*, 2> controls{points[1], points[2]};
    Events::BezierCurveEvent::Setup(&platform::GameObject::Create("SomeoneElse"), points[0], points[3], controls);
    EXPECT_FALSE(curve->IsRunning());
    Events::BezierCurveEvent::Setup(ball, points[0], points[3], controls);
    ASSERT_TRUE(curve->IsRunning());
    // Six frames: four to reach the end, one to complete, and one spare that must not complete it
    // again.
    engine.StepSeconds(1.5f, kCurveFrame);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_TRUE(body->IsKinematic());  // nobody handed it over
}

}  // namespace
