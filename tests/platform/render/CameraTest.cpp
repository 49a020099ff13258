/*
 * Checks how a camera is picked as the main one and how it converts between world points, screen
 * pixels and rays. Tests build cameras through the fixture's helper inside a live engine, then
 * compare conversions with hand-computed geometry or send a point out and back. The screen size is
 * static state that the conversions read, so the fixture sets it before and after each test.
 * Pixels run from the top-left corner, and z holds the depth in front of the camera.
 */
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // Fixes the screen at 540 x 960, so the centre is (270, 480). The engine member already exists
    // when this body runs.
    CameraTest() { Screen::SetSize(540, 960); }
    // Restores the size because it outlives the fixture and some tests change it.
    ~CameraTest() override { Screen::SetSize(540, 960); }

    // A null tag leaves the object untagged, which makes the camera a mere fallback for
    // Camera::Main.
    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, const char* tag = nullptr) {
        GameObject& go = GameObject::Create("Camera");
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        if (tag) go.SetTag(tag);
        return go.AddComponent<Camera>();
    }

    Engine engine;
};

TEST_F(CameraTest, MainPrefersTheMainCameraTagThenTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), &first);
    Camera& tagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // An inactive object rules its camera out just as a disabled component does. Both cameras are
    // now unavailable by different means, so the result is null.
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &tagged);
    engine.Destroy(tagged.GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr) << "gone at once, not at the end of the frame";
}

TEST_F(CameraTest, ScreenCentreAndCornersMapToTheViewFrustum) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const glm::vec3 ahead = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 270.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 480.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // Up in the world is up on screen: smaller y (top-left origin).
    EXPECT_LT(cam.WorldToScreenPoint({0, 1, 10}).y, 480.0f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 270.0f);
    // The top edge of the screen lies at half the vertical field of view.
    const float halfHeight = 10.0f * std::tan(glm::radians(cam.fieldOfView * 0.5f));
    EXPECT_NEAR(cam.WorldToScreenPoint({0, halfHeight, 10}).y, 0.0f, 1e-2f);
    // (540, 960) is the bottom-right corner, hence negative y and positive x. The horizontal half
    // extent is the vertical one times 540/960 = 0.5625.
    const glm::vec3 corner = cam.ScreenToWorldPoint({540, 960, 10});
    EXPECT_NEAR(corner.y, -halfHeight, 1e-3f);
    EXPECT_NEAR(corner.x, halfHeight * 540.0f / 960.0f, 1e-3f);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
}

struct RoundTrip {
    glm::vec3 position;
    glm::vec3 euler;
    bool orthographic;
    glm::vec3 screen;  // x, y in pixels, z depth
};

class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<RoundTrip> {};

// Unprojects a pixel with its depth, projects the result back, then checks that the ray through
// the same pixel meets the same world point.
TEST_P(CameraRoundTripTest, ScreenToWorldAndBackIsTheIdentity) {
    const RoundTrip& c = GetParam();
    Camera& cam = MakeCamera(c.position, c.euler);
    cam.orthographic = c.orthographic;
    const glm::vec3 world = cam.ScreenToWorldPoint(c.screen);
    const glm::vec3 back = cam.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(back.z, c.screen.z, 1e-3f);
    // The depth is the distance along the view direction.
    EXPECT_NEAR(glm::dot(world - c.position, cam.GetTransform().Forward()), c.screen.z, 1e-3f);

    // The ray starts on the near plane rather than at the camera, as the last check shows, so
    // distances along it are not depths.
    const Ray ray = cam.ScreenPointToRay({c.screen.x, c.screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray passes through the point: the world point lies on it.
    const float along = glm::dot(world - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0.0f, 2e-3f);
    EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, cam.nearClipPlane, 1e-3f);
}

// The poses cover the centre, two screen corners, a rotation about three axes, and an orthographic
// view pointing straight down.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraRoundTripTest,
    ::testing::Values(RoundTrip{{0, 0, 0}, {0, 0, 0}, false, {270, 480, 10}},
                      RoundTrip{{0, 0, 0}, {0, 0, 0}, false, {0, 0, 1}},
                      RoundTrip{{0, 18, -14}, {50, 0, 0}, false, {540, 960, 30}},
                      RoundTrip{{3, 5, 7}, {20, 135, 10}, false, {100, 800, 3.5f}},
                      RoundTrip{{0, 10, 0}, {90, 0, 0}, true, {400, 120, 8}}));

TEST_F(CameraTest, ConversionsFollowTheScreenSize) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    Screen::SetSize(1080, 1920);
    const glm::vec3 p = cam.WorldToScreenPoint({0, 0, 4});
    EXPECT_NEAR(p.x, 540.0f, 1e-3f);
    EXPECT_NEAR(p.y, 960.0f, 1e-3f);
    Screen::SetSize(960, 540);  // landscape: wider view at the same vertical field
    // With a vertical field of 60 degrees, the half height at depth 10 is about 5.77 and the half
    // width 5.77 * 960 / 540, about 10.26. Pixel 0 is the left edge, so x is negative and needs
    // abs.
    EXPECT_GT(std::abs(cam.ScreenToWorldPoint({0, 270, 10}).x), 10.0f * std::tan(glm::radians(30.0f)));
}

// A near plane of zero and a far plane behind it would make a plain projection divide by zero or
// invert its range.
TEST_F(CameraTest, BadClipPlanesStillGiveFiniteResults) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.nearClipPlane = 0.0f;
    cam.farClipPlane = -1.0f;
    const glm::vec3 p = cam.WorldToScreenPoint({0.5f, 0.5f, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    const Ray ray = cam.ScreenPointToRay({10, 10});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.z));
}

}  // namespace
