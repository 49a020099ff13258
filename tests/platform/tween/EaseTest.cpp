/*
 * Pins down the easing curves as plain functions from progress to eased value. One parameterised
 * test holds every listed curve to the same end rules, and the others check exact midpoints,
 * overshoot and the default. Curves may leave the range 0 to 1 on the way, but must meet both ends
 * exactly.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Written by hand: a new ease gets the end checks only once it is added here.
constexpr Ease kAllEases[] = {Ease::Linear,    Ease::InQuad,  Ease::OutQuad,   Ease::InOutQuad,
                              Ease::InCubic,   Ease::OutCubic, Ease::InOutCubic, Ease::InBack,
                              Ease::OutBack,   Ease::InElastic, Ease::OutElastic, Ease::Spring};

class EaseEnds : public ::testing::TestWithParam<Ease> {};

TEST_P(EaseEnds, StartAtZeroEndAtOneAndClampOutside) {
    Ease ease = GetParam();
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, 7.0f), 1.0f) << EaseName(ease);
    // NaN fails every ordered comparison, so a clamp could let it through; it has to count as the
    // start.
    EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << EaseName(ease);
    // Close to the ends the curve is close to the end values: no jump at the last frame.
    EXPECT_NEAR(Evaluate(ease, 0.9999f), 1.0f, 0.01f) << EaseName(ease);
    EXPECT_NEAR(Evaluate(ease, 0.0001f), 0.0f, 0.01f) << EaseName(ease);
}

// The ease name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(All, EaseEnds, ::testing::ValuesIn(kAllEases),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

TEST(Ease, MidpointsOfThePolynomialFamilies) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25² = 0.125, and at 0.75 it is 1 - 2 * 0.25² = 0.875; InOutCubic
    // at 0.25 is 4 * 0.25³ = 0.0625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, OvershootingCurvesLeaveTheUnitRange) {
    auto maxOver = [](Ease ease) {
        // Starting from 0 and sampling strictly between the ends means only the curve's inside can
        // raise the result.
        float best = 0.0f;
        for (int i = 1; i < 1000; ++i) best = std::max(best, Evaluate(ease, static_cast<float>(i) / 1000.0f));
        return best;
    };
    auto minUnder = [](Ease ease) {
        float best = 0.0f;
        for (int i = 1; i < 1000; ++i) best = std::min(best, Evaluate(ease, static_cast<float>(i) / 1000.0f));
        return best;
    };
    EXPECT_GT(maxOver(Ease::OutElastic), 1.05f);
    EXPECT_LT(minUnder(Ease::InElastic), -0.05f);
    EXPECT_GT(maxOver(Ease::OutBack), 1.05f);
    EXPECT_LT(minUnder(Ease::InBack), -0.05f);
    EXPECT_GT(maxOver(Ease::Spring), 1.05f);
    // A curve without overshoot is the counter-check for the sampling above.
    EXPECT_LE(maxOver(Ease::OutQuad), 1.0f);
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_STREQ(EaseName(static_cast<Ease>(999)), "Unknown");
}

}  // namespace
}  // namespace platform
