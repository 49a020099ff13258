/*
 * Builds a warning strip on its own scaled canvas and keeps it in step with the settings store.
 * Create makes the objects once and leaves the strip hidden; Update then asks the current store
 * for its problem text, and that text alone decides both what the strip says and whether it is
 * shown.
 */
#include "app/automation/SaveBanner.h"

#include "content/Widgets.h"
#include "content/art/Sprites.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace tarnhold::app {

namespace {
// Above the HUD, its panels and the loading screens.
constexpr int kSortingOrder = 1000;
}  // namespace

SaveBanner& SaveBanner::Create() {
    namespace widgets = content::widgets;
    platform::GameObject& root = platform::Canvas::CreateScaled("SaveBanner", kSortingOrder).GetGameObject();
    platform::DontDestroyOnLoad(root);

    auto& strip = widgets::Rect("SaveProblem", root.GetTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                {1080.0f, 120.0f});
    widgets::Image(strip, content::art::WhiteSprite(), {0.55f, 0.08f, 0.06f, 0.92f}).SetRaycastTarget(false);
    platform::Text& text = widgets::Label(widgets::Fill("Text", strip.GetTransform(), 16.0f), "", 34);
    text.SetWrap(true);
    text.SetRaycastTarget(false);
    strip.GetGameObject().SetActive(false);

    // The component sits on the root, not on the strip, so hiding the strip leaves the component's
    // own object active.
    auto& banner = root.AddComponent<SaveBanner>();
    banner.m_strip = strip.GetGameObject();
    banner.m_text = text;
    return banner;
}

void SaveBanner::Update() {
    platform::SettingsStore* store = platform::StoredSettings::Current();
    // Without a store the problem is empty, which hides the strip.
    const std::string problem = store ? store->SaveProblem() : std::string();
    if (platform::GameObject* strip = m_strip.Get()) {
        // Activity and text are set only when they differ from what is wanted, so an unchanged
        // problem causes no work on the objects.
        if (strip->IsActiveSelf() != !problem.empty()) strip->SetActive(!problem.empty());
    }
    if (platform::Text* text = m_text.Get(); text && text->GetText() != problem) text->SetText(problem);
}

}  // namespace tarnhold::app
