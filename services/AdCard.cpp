/*
 * Builds and runs a full-screen card with a label, a progress bar and a close button under its own
 * canvas. Build wires the elements into the card's fields, Awake hooks the close button, and the
 * owner then drives the card through Show, SetProgress and Hide. Pressing close only calls
 * `onClose`; the card stays up until the owner hides it. An element field may be empty, and the
 * step that uses it is then skipped.
 */
#include "services/AdCard.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace tarnhold {

namespace {

// With a size delta of zero the element takes exactly the rectangle between its anchors, given as
// fractions of the parent: 0.1 to 0.9 across is the middle 80% of its width, whatever the screen
// size.
platform::RectTransform& Element(const std::string& name, platform::Transform& parent, glm::vec2 anchorMin,
                                 glm::vec2 anchorMax) {
    platform::RectTransform& rect = platform::RectTransform::Create(name, &parent);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

}  // namespace

AdCard& AdCard::Build(platform::Transform* parent, std::string name) {
    // One build, so the card's Awake sees the elements wired below.
    platform::Engine& engine = platform::Engine::Current();
    engine.BeginBuild();
    platform::RectTransform& root = platform::RectTransform::Create(std::move(name), parent);
    platform::GameObject& rootObject = root.GetGameObject();
    rootObject.AddComponent<platform::Canvas>().SetSortingOrder(kSortingOrder);
    rootObject.AddComponent<platform::CanvasScaler>();
    AdCard& card = rootObject.AddComponent<AdCard>();

    platform::RectTransform& panelRect = Element("AdCardPanel", root.GetTransform(), {0, 0}, {1, 1});
    // The panel catches every tap, so nothing of the game under the card can be pressed.
    panelRect.GetGameObject().AddComponent<platform::UiImage>().SetColour({0.05f, 0.05f, 0.08f, 0.92f});
    card.panel = &panelRect.GetGameObject();

    platform::RectTransform& labelRect = Element("AdCardLabel", panelRect.GetTransform(), {0.1f, 0.3f}, {0.9f, 0.55f});
    platform::Text& text = labelRect.GetGameObject().AddComponent<platform::Text>();
    text.SetFontSize(56);
    text.SetAlignment(platform::TextAnchor::MiddleCenter);
    card.label = &text;

    platform::RectTransform& barBack = Element("AdCardBar", panelRect.GetTransform(), {0.1f, 0.62f}, {0.9f, 0.65f});
    barBack.GetGameObject().AddComponent<platform::UiImage>().SetColour({1.0f, 1.0f, 1.0f, 0.2f});
    card.progressTrack = &barBack.GetGameObject();
    platform::RectTransform& barFill = Element("AdCardBarFill", barBack.GetTransform(), {0, 0}, {1, 1});
    platform::UiImage& fill = barFill.GetGameObject().AddComponent<platform::UiImage>();
    // SetProgress changes nothing but the fill amount, so the image has to be of the filled type
    // for the bar to grow; its rect keeps the full width of the track.
    fill.SetType(platform::UiImage::Type::Filled);
    fill.SetFillMethod(platform::UiImage::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    fill.SetColour({1.0f, 0.8f, 0.2f, 1.0f});
    card.progressBar = &fill;

    platform::RectTransform& closeRect = Element(kCloseButtonName, panelRect.GetTransform(), {0.7f, 0.05f}, {0.95f, 0.11f});
    platform::GameObject& closeObject = closeRect.GetGameObject();
    closeObject.AddComponent<platform::UiImage>().SetColour({0.3f, 0.3f, 0.35f, 1.0f});
    card.closeButton = &closeObject.AddComponent<platform::Button>();
    platform::RectTransform& closeLabel = Element("AdCardCloseLabel", closeRect.GetTransform(), {0, 0}, {1, 1});
    platform::Text& closeText = closeLabel.GetGameObject().AddComponent<platform::Text>();
    closeText.SetText("Close");
    closeText.SetFontSize(40);
    closeText.SetAlignment(platform::TextAnchor::MiddleCenter);
    // The text covers the whole button, so it is left out of hit testing and presses land on the
    // button's own image.
    closeText.SetRaycastTarget(false);

    // Only the panel is switched off, not the root that carries the card component; IsShowing
    // reads the panel's state.
    panelRect.GetGameObject().SetActive(false);
    engine.EndBuild();
    return card;
}

// The listener holds a Ref instead of `this`, so a press that comes after the card is gone finds
// null and does nothing. The id is kept because OnDestroy needs it to remove this listener, which
// also means `closeButton` must be wired before Awake and stay the same button.
void AdCard::Awake() {
    if (platform::Button* button = closeButton.Get()) {
        platform::Ref<AdCard> self = this;
        _closeListener = button->AddListener([self] {
            if (AdCard* card = self.Get()) card->CloseClicked();
        });
    }
}

void AdCard::OnDestroy() {
    if (platform::Button* button = closeButton.Get()) button->RemoveListener(_closeListener);
}

void AdCard::CloseClicked() {
    if (IsShowing() && onClose) onClose();
}

// Text and bar are set before the panel appears, so nothing of the previous card is seen on the
// new one.
void AdCard::Show(std::string text, bool timed) {
    if (platform::Text* labelText = label.Get()) labelText->SetText(std::move(text));
    SetProgress(0.0f);
    if (platform::GameObject* track = progressTrack.Get()) track->SetActive(timed);
    if (platform::GameObject* shown = panel.Get()) {
        shown->SetActive(true);
    } else {
        platform::Log::Warning("AdCard on '{}': no panel set; the card is not visible", GetGameObject().GetName());
    }
}

// The fraction is passed on as given; LocalPublisherSdk caps it at 1 before calling.
void AdCard::SetProgress(float fraction) {
    if (platform::UiImage* bar = progressBar.Get()) bar->SetFillAmount(fraction);
}

void AdCard::Hide() {
    if (platform::GameObject* shown = panel.Get()) shown->SetActive(false);
}

// Looks at the whole hierarchy, so an active panel under a switched-off parent counts as not
// showing, and CloseClicked then ignores the press.
bool AdCard::IsShowing() const {
    const platform::GameObject* shown = panel.Get();
    return shown && shown->IsActiveInHierarchy();
}

std::string AdCard::Text() const {
    const platform::Text* labelText = label.Get();
    return labelText ? labelText->GetText() : std::string();
}

}  // namespace tarnhold
