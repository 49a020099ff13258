/*
 * Checks where rectangles land on screen. Tests build elements with anchors, pivots, offsets and
 * scales, then compare GetScreenRect with positions worked out by hand, in pixels with y growing
 * downwards. Layout is read straight after a change, without an engine step. Further tests cover
 * the canvas scaler, whose factor multiplies everything below its canvas, a canvas nested in
 * another, and reads made while a scene is still being built.
 */
#include "UiTestSupport.h"

#include "platform/log/Log.h"

namespace platform::test {
namespace {

// Anchors are fractions of the parent and the pivot a fraction of the element itself. The size is
// the anchor span plus sizeDelta, and anchoredPosition is the pivot's offset from the anchors.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float scale;
    UiRect expected;
};

class LayoutTest : public UiScene, public ::testing::WithParamInterface<LayoutCase> {};

// The parent panel covers (100, 50)-(500, 250) on screen.
TEST_P(LayoutTest, ScreenRectFollowsAnchorsPivotPositionSizeAndScale) {
    const LayoutCase& c = GetParam();
    RectTransform& panel = Element("Panel", root, {100, 50}, {400, 200});
    RectTransform& child = RectTransform::Create("Child", &panel.GetTransform());
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetAnchoredPosition(c.anchoredPosition);
    child.SetSizeDelta(c.sizeDelta);
    child.GetTransform().SetLocalScale({c.scale, c.scale, 1.0f});

    const UiRect r = child.GetScreenRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3);

    // Moving the pivot onto a screen point and reading it back agrees with the layout.
    child.SetScreenPosition({321, 123});
    const UiRect moved = child.GetScreenRect();
    // Holds for a scale of 0 too: the size is then zero, and the minimum is the pivot itself.
    const glm::vec2 pivotOnScreen = moved.min + c.pivot * moved.Size();
    EXPECT_NEAR(pivotOnScreen.x, 321, 1e-3);
    EXPECT_NEAR(pivotOnScreen.y, 123, 1e-3);
    EXPECT_NEAR(child.GetScreenPosition().x, 321, 1e-3);
    EXPECT_NEAR(child.GetScreenPosition().y, 123, 1e-3);
}

// StretchWithMargin: the anchors span the full 400 by 200, sizeDelta takes off 20 each way, and
// centring leaves 10 on every side, from (110, 60) to (490, 240). BottomRight: the pivot corner
// sits 10 in from (500, 250), at (490, 240), and the 50 by 30 box extends up and left from it.
// Scaling works about the pivot, so a scale of 0 leaves a single point there.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, 1, {{250, 100}, {350, 200}}},
        LayoutCase{"TopLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, 1, {{110, 70}, {160, 100}}},
        LayoutCase{"BottomRight", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, 1, {{440, 210}, {490, 240}}},
        LayoutCase{"StretchWithMargin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, 1, {{110, 60}, {490, 240}}},
        LayoutCase{"TopBar", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 40}, 1, {{100, 55}, {500, 95}}},
        LayoutCase{"PivotTopRight", {.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {100, 50}, 1, {{200, 150}, {300, 200}}},
        LayoutCase{"ScaledAboutPivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, 2, {{110, 70}, {210, 130}}},
        LayoutCase{"ScaledToNothing", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, 0, {{300, 150}, {300, 150}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The builders' shorthands land where the long form does: a point anchor with the pivot placed
// from it, and a fill inset on every side.
TEST_F(UiScene, AnchoredAndFillingElementsLandWhereTheirParentSays) {
    RectTransform& panel = Element("Panel", root, {100, 50}, {400, 200});
    const UiRect badge =
        RectTransform::CreateAnchored("Badge", panel.GetTransform(), {1.0f, 0.0f}, {1.0f, 0.0f}, {-10.0f, 20.0f}, {60.0f, 30.0f})
            .GetScreenRect();
    EXPECT_NEAR(badge.min.x, 430, 1e-3);  // right edge 10 in from the panel's, at x 490
    EXPECT_NEAR(badge.min.y, 70, 1e-3);
    EXPECT_NEAR(badge.max.x, 490, 1e-3);
    EXPECT_NEAR(badge.max.y, 100, 1e-3);

    const UiRect inset = RectTransform::CreateFilling("Inset", panel.GetTransform(), 25.0f).GetScreenRect();
    EXPECT_NEAR(inset.min.x, 125, 1e-3);
    EXPECT_NEAR(inset.min.y, 75, 1e-3);
    EXPECT_NEAR(inset.max.x, 475, 1e-3);
    EXPECT_NEAR(inset.max.y, 225, 1e-3);
}

TEST_F(UiScene, ParentScaleCarriesToChildren) {
    RectTransform& panel = Element("Panel", root, {100, 50}, {400, 200});
    // Changing the pivot changes which point anchoredPosition places, so the position is set
    // again, now to the centre at (100 + 200, 50 + 100).
    panel.SetPivot({0.5f, 0.5f});
    panel.SetAnchoredPosition({300, 150});  // centre stays at (300, 150)
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    RectTransform& child = Element("Child", panel.GetTransform(), {0, 0}, {100, 100});
    const UiRect r = child.GetScreenRect();
    EXPECT_NEAR(r.min.x, 200, 1e-3);  // panel shrinks to (200, 100)-(400, 200)
    EXPECT_NEAR(r.min.y, 100, 1e-3);
    EXPECT_NEAR(r.max.x, 250, 1e-3);
    EXPECT_NEAR(r.max.y, 150, 1e-3);

    child.SetScreenPosition({300, 150});  // pinning works in screen pixels whatever the parent's scale
    EXPECT_NEAR(child.GetScreenRect().min.x, 300, 1e-3);
    EXPECT_NEAR(child.GetScreenRect().max.y, 200, 1e-3);
    EXPECT_NEAR(child.GetScreenPosition().y, 150, 1e-3);
}

struct ScalerCase {
    glm::vec2 screen;
    float match;
    float expected;
};

class CanvasScalerTest : public ::testing::TestWithParam<ScalerCase> {};

// The two ratios are blended as powers: (width / 1080)^(1 - match) x (height / 1920)^match. For
// 1080 x 2340 they are 1 and 1.21875, so a match of 0.5 gives the square root, 1.10397, where a
// plain average would give 1.109375.
TEST_P(CanvasScalerTest, FactorBlendsWidthAndHeightRatiosGeometrically) {
    Engine engine;
    CanvasScaler& scaler = GameObject::Create("Canvas").AddComponent<CanvasScaler>();
    scaler.SetMatchWidthOrHeight(GetParam().match);
    EXPECT_NEAR(scaler.ComputeScaleFactor(GetParam().screen), GetParam().expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Reference1080x1920, CanvasScalerTest,
                         ::testing::Values(ScalerCase{{1080, 1920}, 0.0f, 1.0f}, ScalerCase{{1080, 1920}, 1.0f, 1.0f},
                                           ScalerCase{{540, 960}, 0.0f, 0.5f}, ScalerCase{{540, 960}, 1.0f, 0.5f},
                                           ScalerCase{{1080, 2340}, 0.0f, 1.0f},
                                           ScalerCase{{1080, 2340}, 1.0f, 1.21875f},
                                           ScalerCase{{1080, 2340}, 0.5f, 1.103970f},
                                           ScalerCase{{720, 1280}, 0.0f, 0.666667f},
                                           ScalerCase{{1920, 1080}, 1.0f, 0.5625f},
                                           ScalerCase{{1920, 1080}, 7.0f, 0.5625f}));  // match clamps to 1

// The screen is 1000 by 800, so factor 2 puts the box's left edge at 10 x 2 = 20 and its bottom at
// (10 + 50) x 2 = 120. The canvas's own rectangle is measured in canvas units, hence 500 and not
// 1000.
TEST_F(UiScene, CanvasScalerSetsTheCanvasSpace) {
    CanvasScaler& scaler = canvasRect.GetGameObject().AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({500, 400});  // half the screen: factor 2
    RectTransform& box = Element("Box", root, {10, 10}, {100, 50});
    const UiRect r = box.GetScreenRect();
    EXPECT_NEAR(r.min.x, 20, 1e-3);
    EXPECT_NEAR(r.max.y, 120, 1e-3);
    EXPECT_NEAR(canvasRect.GetRect().Size().x, 500, 1e-3);

    scaler.SetScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(3.0f);
    EXPECT_NEAR(box.GetScreenRect().min.x, 30, 1e-3);
}

// A reference width of 0 can't give a usable ratio, so the factor becomes 1 and an error is
// logged.
TEST_F(UiScene, UnusableReferenceResolutionFallsBackToScaleOneWithALogLine) {
    CaptureLog log;
    CanvasScaler& scaler = canvasRect.GetGameObject().AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({0, 1920});
    EXPECT_EQ(canvasRect.GetGameObject().GetComponent<Canvas>()->ScaleFactor(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "reference resolution"));
}

}  // namespace
}  // namespace platform::test

namespace platform::test {
namespace {

// The inner canvas adds its offset but no scaling or drawing pass of its own: the icon starts at
// (10 + 5) x 2 = 30 and is 10 x 2 = 20 pixels wide. The sorting order of -5 must not make the
// inner canvas draw separately.
TEST_F(UiScene, NestedCanvasLaysOutAndDrawsAsPartOfTheOuterOne) {
    canvasRect.GetGameObject().AddComponent<CanvasScaler>().SetReferenceResolution({500, 400});  // factor 2
    RectTransform& inner = Element("Inner", root, {10, 10}, {100, 100});
    inner.GetGameObject().AddComponent<Canvas>().SetSortingOrder(-5);
    RectTransform& icon = Element("Icon", inner.GetTransform(), {5, 5}, {10, 10});
    icon.GetGameObject().AddComponent<UiImage>();
    EXPECT_EQ(icon.GetScreenRect().min, glm::vec2(30, 30));
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 4u) << "drawn once, by the outer canvas";
    EXPECT_EQ(list.vertices[0].position, glm::vec2(30, 30));
    EXPECT_EQ(list.vertices[2].position, glm::vec2(50, 50));
}

// Between BeginBuild and EndBuild the canvas hasn't woken, so its object has no RectTransform yet.
// Reads must already apply the scaler's factor of 2, giving 10 x 2 = 20, and must not change once
// the canvas wakes.
TEST_F(UiScene, ElementsLayOutAgainstTheCanvasWhileTheSceneIsStillBeingBuilt) {
    engine.BeginBuild();
    GameObject& hud = GameObject::Create("HUD");
    hud.AddComponent<Canvas>();
    hud.AddComponent<CanvasScaler>().SetReferenceResolution({500, 400});
    RectTransform& box = Element("Box", hud.GetTransform(), {10, 10}, {20, 20});
    ASSERT_EQ(hud.GetComponent<RectTransform>(), nullptr) << "the canvas gets its rect when it wakes";
    EXPECT_EQ(box.GetScreenRect().min, glm::vec2(20, 20));
    engine.EndBuild();
    EXPECT_NE(hud.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(box.GetScreenRect().min, glm::vec2(20, 20));
}

}  // namespace
}  // namespace platform::test
