/*
 * Draws one list element from parts: the face button on the given rectangle, the picture inset on
 * it and a bar that starts hidden, returned as references for the caller to wire up.
 */
#include "characters/ui/QvSelectionElementBuilder.h"

namespace Quorvel::Characters {

QvSelectionElementFace BuildSelectionElementFace(platform::RectTransform& rect, const platform::Sprite& icon,
                                                 const QvSelectionElementLook& look) {
    platform::Button& button = platform::Button::AddWithFace(rect, look.face);
    platform::UiImage& picture =
        platform::UiImage::AddTo(platform::RectTransform::CreateFilling("Icon", rect.GetTransform(), look.iconInset), icon);
    picture.SetRaycastTarget(false);
    // Vertical 1 is the bottom here; using the point as both anchor and pivot sets the bar's lower
    // edge on the face's.
    constexpr glm::vec2 kBottomCentre{0.5f, 1.0f};
    auto& bar = platform::RectTransform::CreateAnchored("Highlight", rect.GetTransform(), kBottomCentre, kBottomCentre, {0.0f, 0.0f},
                                                        look.highlightSize);
    platform::UiImage::AddTo(bar, look.highlight).SetRaycastTarget(false);
    bar.GetGameObject().SetActive(false);
    return {button, picture, bar.GetGameObject()};
}

}  // namespace Quorvel::Characters
