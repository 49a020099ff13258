#pragma once
// AdCard: the interface of the desktop game's stand-in advertisements. A full-screen panel over
// everything else with a label (what the card is, and for rewarded cards the reward it earns),
// a progress bar that fills while the card runs, and a close button.
//
// The card itself keeps no time: LocalPublisherSdk drives it (Show, SetProgress, Hide) and is
// told about the close button through `onClose`. Headless runs may leave the card out
// altogether; the SDK then keeps the same timing without drawing anything.
//
// Build() makes the whole hierarchy; a scene may instead wire its own elements into the fields.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tarnhold {

class AdCard final : public platform::Component {
public:
    /// The canvas drawn above every other (sorting order kSortingOrder).
    static constexpr int kSortingOrder = 1000;
    /// Names of the built elements, for automation and tests that press the close button.
    static constexpr const char* kCloseButtonName = "AdCardClose";

    /// A root object (or a child of `parent`) carrying a canvas, the card and its elements; the
    /// panel starts hidden.
    static AdCard& Build(platform::Transform* parent = nullptr, std::string name = "AdCard");

    /// Shown while a card runs; its children hold the other elements.
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::Button> closeButton;
    /// A filled image, 0 when the card starts and 1 when it has run its course.
    platform::Ref<platform::UiImage> progressBar;
    /// The bar's track with the fill on it; hidden on a card that runs no course.
    platform::Ref<platform::GameObject> progressTrack;
    /// Called when the player presses the close button while the card is up.
    std::function<void()> onClose;

    /// Shows the card with `text`; `timed` cards (advertisements) show their progress bar, a
    /// notice that stays until closed does not.
    void Show(std::string text, bool timed = true);
    void SetProgress(float fraction);
    void Hide();
    bool IsShowing() const;
    /// The label's text; empty without a label.
    std::string Text() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void CloseClicked();
    std::uint32_t _closeListener = 0;
};

}  // namespace tarnhold
