#pragma once
// Graphic: the base of everything an interface draws (UiImage, Text), with a colour and a flag for
// whether it catches the pointer.

#include "platform/core/Component.h"
#include "platform/render/Image.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace platform {

class FontLibrary;

/// What a graphic needs to know while it draws.
struct UiDrawContext {
    FontLibrary& fonts;
    float canvasScale = 1.0f;  ///< screen pixels per canvas unit of the canvas being drawn
};

class Graphic : public Component {
public:
    /// RGBA, 0..1; default opaque white. Multiplied with the sprite, the button tint and the
    /// alpha of every CanvasGroup above.
    glm::vec4 GetColour() const { return m_colour; }
    void SetColour(glm::vec4 colour) { m_colour = colour; }
    void SetAlpha(float alpha) { m_colour.a = alpha; }
    /// Whether the pointer hits this graphic (and so stops there). Default true. A fully
    /// transparent graphic still catches the pointer while this is on.
    bool IsRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    /// Appends this graphic's triangles for the given placement and final colour.
    virtual void Populate(UiDrawList& list, const UiPlacement& placement, glm::vec4 colour, UiDrawContext& context) = 0;

private:
    glm::vec4 m_colour{1.0f};
    bool m_raycastTarget = true;
};

}  // namespace platform
