/*
 * Lays out a bar at the top of the canvas with two labels, both created empty. Each label's object
 * also gets a kit component that holds a reference to the label and a prefix, so the wording shown
 * is left to those components.
 */
#include "sample/menu/Screens.h"

#include "kit/flow/QvPoints.h"
#include "kit/ui/QvLevelInfo.h"
#include "sample/SampleUi.h"

namespace sample::menu {

using namespace ui;

void BuildHud(platform::Transform& canvas) {
    auto& bar = Rect("Hud", canvas, kTopCentre, kTopCentre, {0.0f, 30.0f}, {1020.0f, 110.0f});
    Image(bar, RoundedRect({20, 26, 50, 200}));
    auto& level = Label(Rect("Level", bar.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {420.0f, 90.0f}), "", 56, kGold);
    level.SetAlignment(platform::TextAnchor::MiddleLeft);
    auto& info = level.GetGameObject().AddComponent<Quorvel::UI::QvLevelInfo>();
    info.levelTxt = level;
    info.prefix = "LEVEL ";
    // Placed from the bar's right edge, so the negative x insets it by 40; beside the 420-wide
    // level label, 40 of the bar's 1020 units stay free between them.
    auto& points = Label(Rect("Points", bar.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {480.0f, 90.0f}), "", 56);
    points.SetAlignment(platform::TextAnchor::MiddleRight);
    auto& pointsText = points.GetGameObject().AddComponent<Quorvel::Flow::QvPoints>();
    pointsText.text = points;
    pointsText.prefix = "POINTS ";
}

}  // namespace sample::menu
