#pragma once
// The sample's interface builders: a few functions that lay out canvases, panels, labels and
// buttons the way a scene editor would, in canvas units of the 1080 x 1920 portrait reference
// (origin at the parent's top left, +y down), and the flat shapes they are drawn with.
//
// A button is two things: the engine's interface button (it turns a tap into a click) and, when a
// kit button class is given, the kit's component beside it, which raises QvUIButtonEvent with
// itself on every click. The flow, the character manager and the result panels react to the class
// of the pressed button, so a scene never wires a button to what it does.

#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>

#include <string>

namespace platform {
class Button;
class UiImage;
}  // namespace platform

namespace sample::ui {

inline constexpr glm::vec2 kTopLeft{0.0f, 0.0f}, kTopCentre{0.5f, 0.0f}, kCentre{0.5f, 0.5f}, kBottomCentre{0.5f, 1.0f};

/// Colours of the sample, so that every screen speaks one language.
inline constexpr glm::u8vec4 kPanelColour{32, 40, 72, 235};
inline constexpr glm::u8vec4 kGo{72, 190, 96, 255};      ///< play, next
inline constexpr glm::u8vec4 kAgain{240, 170, 40, 255};  ///< restart, buy
inline constexpr glm::u8vec4 kCalm{80, 120, 230, 255};   ///< home, leaderboard, characters
inline constexpr glm::vec4 kGold{1.0f, 0.85f, 0.25f, 1.0f};

/// The scene's main camera (tagged "MainCamera"), clearing to `background`.
platform::GameObject& MainCamera(glm::vec4 background);
/// A screen-space canvas drawn above canvases of a lower `order`, scaled with the screen's width.
platform::Transform& ScreenCanvas(const std::string& name, int order);
/// An element anchored at `anchor` (a point of the parent, (0,0) top left) whose pivot is placed
/// `position` from it.
platform::RectTransform& Rect(const std::string& name, platform::Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                              glm::vec2 position, glm::vec2 size);
/// An element filling its parent, inset by `inset` on every side.
platform::RectTransform& Fill(const std::string& name, platform::Transform& parent, float inset = 0.0f);
platform::UiImage& Image(platform::RectTransform& rect, const platform::Sprite& sprite, glm::vec4 colour = glm::vec4(1.0f));
/// A bold label that never takes a press.
platform::Text& Label(platform::RectTransform& rect, const std::string& text, int size, glm::vec4 colour = glm::vec4(1.0f));
/// A button face of `colour` with its caption; the engine's button on the same object.
platform::Button& Button(platform::RectTransform& rect, glm::u8vec4 colour, const std::string& caption, int captionSize = 60);

/// A named button of the kit class `KitButton` (QvPlayButton, QvNextButton, ...): its object's
/// name is how automation presses it.
template <class KitButton>
KitButton& KitButtonAt(const std::string& name, platform::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, glm::u8vec4 colour, const std::string& caption) {
    platform::RectTransform& rect = Rect(name, parent, anchor, kCentre, position, size);
    platform::Button& face = Button(rect, colour, caption);
    auto& button = rect.GetGameObject().AddComponent<KitButton>();
    button.button = face;
    return button;
}

/// Flat shapes drawn once and shared: a rounded card with a darker rim, a disc, a plain square.
platform::Sprite RoundedRect(glm::u8vec4 fill);
platform::Sprite Disc(glm::u8vec4 fill);
platform::Sprite White();

}  // namespace sample::ui
