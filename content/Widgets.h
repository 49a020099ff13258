#pragma once
// Small builders for interface elements, in canvas units of the 1080 x 1920 portrait reference
// (origin at the parent's top-left, +y down). Every element gets a RectTransform; buttons get an
// image face, a Button that tints it, and an optional label.

#include "platform/render/Image.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>

#include <string>

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Transform;
class UiImage;
}  // namespace platform

namespace tarnhold::content::widgets {

/// Points of a parent rectangle, for an element's anchor and pivot.
inline constexpr glm::vec2 kTopLeft{0.0f, 0.0f}, kTopCentre{0.5f, 0.0f}, kTopRight{1.0f, 0.0f};
inline constexpr glm::vec2 kLeftMiddle{0.0f, 0.5f}, kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0.0f, 1.0f}, kBottomCentre{0.5f, 1.0f}, kBottomRight{1.0f, 1.0f};

/// The interface's shared colours: button faces, and the gold of titles and prices.
inline constexpr glm::u8vec4 kGreen{70, 190, 90, 255}, kBlue{70, 140, 240, 255}, kRed{230, 80, 70, 255};
inline constexpr glm::vec4 kGold{1.0f, 0.85f, 0.25f, 1.0f};

/// An element anchored at `anchor` (a point of the parent, (0,0) top-left) whose pivot is placed
/// `position` from it.
platform::RectTransform& Rect(const std::string& name, platform::Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                              glm::vec2 position, glm::vec2 size);
/// An element that fills its parent, inset by `inset` canvas units on every side.
platform::RectTransform& Fill(const std::string& name, platform::Transform& parent, float inset = 0.0f);
platform::UiImage& Image(platform::RectTransform& rect, const platform::Sprite& sprite, glm::vec4 colour = glm::vec4(1.0f));
platform::Text& Label(platform::RectTransform& rect, const std::string& text, int size, glm::vec4 colour = glm::vec4(1.0f),
                      platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter, bool bold = true);
/// A label with a dark rim (OutlinedText), for text over the scenery rather than over a panel.
platform::Text& OutlinedLabel(platform::RectTransform& rect, const std::string& text, int size, glm::vec4 colour = glm::vec4(1.0f),
                              platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
/// A label filling a new child of `parent`.
platform::Text& ChildLabel(platform::Transform& parent, const std::string& text, int size, glm::vec4 colour = glm::vec4(1.0f));
/// The rounded face of a button of `colour`, with a darker rim.
platform::Sprite ButtonFace(glm::u8vec4 colour);
/// A button face of the given colour with a Button on the same object.
platform::Button& Button(platform::RectTransform& rect, glm::u8vec4 colour);

}  // namespace tarnhold::content::widgets
