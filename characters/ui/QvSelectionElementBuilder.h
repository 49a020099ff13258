#pragma once
// One element of a character or add-on list, as the selection screens lay it out: the element's
// own object is the control (its face a button; a press loads what the element shows, so a press
// by the object's name reaches it), the picture inset on the face, and a bar on the bottom edge
// shown while the element is the loaded one (the kit's selection highlight). Screens differ only in
// their look; what the element shows (its data, what its button loads) the screen sets.

#include "kit/selection/QvSelectableObject.h"
#include "kit/selection/QvSelectionObjects.h"
#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <glm/glm.hpp>

namespace Quorvel::Characters {

struct QvSelectionElementLook {
    platform::Sprite face;                   ///< stretched over the element's whole rectangle
    float iconInset = 14.0f;                 ///< canvas units from each edge of the face to the picture
    platform::Sprite highlight;              ///< the bar of the loaded element
    glm::vec2 highlightSize{150.0f, 16.0f};  ///< canvas units, centred on the element's bottom edge
};

/// What an element is drawn with: its face, its picture and its (hidden) highlight bar.
struct QvSelectionElementFace {
    platform::Button& button;
    platform::UiImage& icon;
    platform::GameObject& highlight;
};

/// The face, the picture (`icon`, unset for one the list fills in later) and the highlight bar on
/// `rect`, the element's rectangle as the screen lays it out. Neither picture nor bar takes a press.
QvSelectionElementFace BuildSelectionElementFace(platform::RectTransform& rect, const platform::Sprite& icon,
                                                 const QvSelectionElementLook& look);

/// A whole element: its face, the `LoadButton` on it (QvLoadCharacterButton,
/// QvLoadCharacterAddonButton), the highlight as the kit's selectable object, and the list's
/// `Element` (QvCharacterSelectionTabElement, QvCharacterAddonSelectionTabElement) wired to them.
template <class Element, class LoadButton>
Element& BuildSelectionElement(platform::RectTransform& rect, const platform::Sprite& icon, const QvSelectionElementLook& look) {
    platform::GameObject& object = rect.GetGameObject();
    const QvSelectionElementFace face = BuildSelectionElementFace(rect, icon, look);
    object.AddComponent<LoadButton>().button = face.button;
    auto& objects = object.AddComponent<Selection::QvSelectionObjects>();
    objects.selectionObjects.push_back(face.highlight);
    auto& selectable = object.AddComponent<Selection::QvSelectableObject>();
    selectable.selectionObjects = objects;
    auto& element = object.AddComponent<Element>();
    element.iconImg = face.icon;
    element.selectableObject = selectable;
    return element;
}

}  // namespace Quorvel::Characters
