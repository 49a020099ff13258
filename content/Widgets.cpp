/*
 * Thin builders that keep the content code short: they forward to the platform's own factories and
 * fill in the game's look, such as bold centred labels and rounded button faces. A caller first
 * makes a rectangle with Rect or Fill, then puts an image, a label or a button on it. The
 * functions return references to what they created, so further settings can be applied in place.
 */
#include "content/Widgets.h"

#include "content/Presentation.h"
#include "content/art/Sprites.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace tarnhold::content::widgets {

platform::RectTransform& Rect(const std::string& name, platform::Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                              glm::vec2 position, glm::vec2 size) {
    return platform::RectTransform::CreateAnchored(name, parent, anchor, pivot, position, size);
}

platform::RectTransform& Fill(const std::string& name, platform::Transform& parent, float inset) {
    return platform::RectTransform::CreateFilling(name, parent, inset);
}

platform::UiImage& Image(platform::RectTransform& rect, const platform::Sprite& sprite, glm::vec4 colour) {
    return platform::UiImage::AddTo(rect, sprite, colour);
}

platform::Text& Label(platform::RectTransform& rect, const std::string& text, int size, glm::vec4 colour,
                      platform::TextAnchor alignment, bool bold) {
    return platform::Text::AddLabel(rect, text, size, colour, alignment, bold);
}

platform::Text& OutlinedLabel(platform::RectTransform& rect, const std::string& text, int size, glm::vec4 colour,
                              platform::TextAnchor alignment) {
    // OutlinedText goes on the rectangle's own object and sets up the text there; the plain Text
    // it returns can be changed like that of an ordinary Label.
    return rect.GetGameObject().AddComponent<OutlinedText>().SetUpLabel(text, size, colour, alignment);
}

platform::Text& ChildLabel(platform::Transform& parent, const std::string& text, int size, glm::vec4 colour) {
    // The text gets a child object with no inset, so it can sit on a parent that already carries
    // an image or a button face.
    return Label(Fill("Label", parent), text, size, colour);
}

platform::Sprite ButtonFace(glm::u8vec4 colour) {
    // The rim is the face at 60 percent, truncated to whole values: kGreen (70, 190, 90) gets (42,
    // 114, 54). The rim is opaque even when the face is not.
    glm::u8vec4 border{static_cast<std::uint8_t>(colour.r * 0.6f), static_cast<std::uint8_t>(colour.g * 0.6f),
                       static_cast<std::uint8_t>(colour.b * 0.6f), 255};
    return art::RoundedRect(colour, border);
}

platform::Button& Button(platform::RectTransform& rect, glm::u8vec4 colour) {
    return platform::Button::AddWithFace(rect, ButtonFace(colour));
}

}  // namespace tarnhold::content::widgets
