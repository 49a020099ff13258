#include "sample/menu/Screens.h"

#include "kit/flow/QvFadePanel.h"
#include "kit/flow/QvLoading.h"
#include "platform/ui/UiImage.h"
#include "sample/SampleUi.h"

namespace sample::menu {

using namespace ui;

namespace {
constexpr glm::vec4 kLoadingBackground{0.1f, 0.12f, 0.22f, 1.0f};
}  // namespace

void BuildLoadingScene(platform::Scene&) {
    MainCamera(kLoadingBackground);
    platform::Transform& canvas = ScreenCanvas("LoadingCanvas", 0);
    auto& panel = Fill("loadingPanel", canvas);
    Image(panel, White(), kLoadingBackground);
    Label(Rect("Caption", panel.GetTransform(), kCentre, kCentre, {0.0f, -90.0f}, {900.0f, 100.0f}), "LOADING", 72);
    Image(Rect("Track", panel.GetTransform(), kCentre, kCentre, {0.0f, 40.0f}, {720.0f, 60.0f}), RoundedRect({20, 26, 50, 255}));
    // The bar is a filled image: the framework's QvLoading sets its fill from the game manager's
    // smoothed progress (QvLoadingEvent), which reaches 1 only once the level may be shown.
    auto& bar = Image(Rect("Bar", panel.GetTransform(), kCentre, kCentre, {0.0f, 40.0f}, {690.0f, 36.0f}), White(), kGold);
    bar.SetType(platform::UiImage::Type::Filled);
    bar.SetFillAmount(0.0f);
    panel.GetGameObject().AddComponent<Quorvel::Flow::QvLoading>().slider = bar;
}

Quorvel::Flow::QvFadePanel& BuildFadePanel(platform::Transform& canvas) {
    auto& rect = Fill("fadePanel", canvas);
    // It catches presses while it covers the screen: nothing behind a fade can be pressed.
    auto& image = Image(rect, White(), {0.05f, 0.06f, 0.12f, 0.0f});
    auto& fade = rect.GetGameObject().AddComponent<Quorvel::Flow::QvFadePanel>();
    fade.image = image;
    rect.GetGameObject().SetActive(false);
    return fade;
}

}  // namespace sample::menu
