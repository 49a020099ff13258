/*
 * Checks that FittedFieldOfView widens the angle on screens narrower than the reference, so that
 * the same width stays visible, and leaves it alone otherwise. HalfWidth computes the visible
 * width separately as the measure.
 */
#include "kit/camera/QvFitCameraWidth.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace Quorvel::Camera {
namespace {

// Half the width the camera shows at unit distance.
float HalfWidth(float fovDegrees, float aspect) { return std::tan(glm::radians(fovDegrees) * 0.5f) * aspect; }

TEST(FittedFieldOfView, KeepsTheReferenceWidthOnTallerScreensOnly) {
    constexpr float reference = 9.0f / 16.0f;
    struct Case {
        float aspect;
        bool widens;
    };
    const Case cases[] = {{9.0f / 16.0f, false}, {9.0f / 19.5f, true}, {9.0f / 21.0f, true}, {3.0f / 4.0f, false}, {16.0f / 9.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        const float fov = FittedFieldOfView(50.0f, reference, c.aspect);
        if (c.widens) {
            EXPECT_GT(fov, 50.0f);
            // For 9:19.5 the half-angle tangent grows from 0.466 to 0.466 * 0.5625 / 0.4615 =
            // 0.568, which makes the angle about 59.2 degrees.
            EXPECT_NEAR(HalfWidth(fov, c.aspect), HalfWidth(50.0f, reference), 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(fov, 50.0f);
        }
    }
}

TEST(FittedFieldOfView, DegenerateScreensKeepAUsableView) {
    EXPECT_FLOAT_EQ(FittedFieldOfView(50.0f, 9.0f / 16.0f, 0.0f), 50.0f);
    EXPECT_FLOAT_EQ(FittedFieldOfView(50.0f, 9.0f / 16.0f, std::nanf("")), 50.0f);
    EXPECT_FLOAT_EQ(FittedFieldOfView(50.0f, 0.0f, 0.5f), 50.0f);
    // As the aspect nears zero the fitted angle tends to 180 degrees, where the tangent of its
    // half has no finite value, so it must stay capped.
    EXPECT_LE(FittedFieldOfView(50.0f, 9.0f / 16.0f, 1e-6f), 179.0f);
}

}  // namespace
}  // namespace Quorvel::Camera
