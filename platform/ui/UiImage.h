#pragma once
// UiImage: the interface's image widget. (platform::Image is the pixel buffer it shows.)

#include "platform/ui/Graphic.h"

namespace platform {

/// An image: a sprite (or a plain colour when none is set) stretched over the element's rectangle.
/// With type Filled only a part is drawn: fillAmount of the width, the height or the turn.
class UiImage : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// fillOrigin values: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
    /// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    /// A new image on `rect`'s object: `sprite` (an unset one draws a plain rectangle) tinted by
    /// `colour`. Like every graphic it catches the pointer until SetRaycastTarget(false).
    static UiImage& AddTo(RectTransform& rect, Sprite sprite, glm::vec4 colour = glm::vec4(1.0f));

    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    /// Default Simple: fillAmount has no effect until the type is Filled.
    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    int GetFillOrigin() const { return m_fillOrigin; }
    /// Out-of-range origins for the method are treated as 0.
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    float GetFillAmount() const { return m_fillAmount; }
    /// 0..1, clamped. Default 1.
    void SetFillAmount(float amount);
    /// Radial fills turn clockwise on screen by default.
    bool IsFillClockwise() const { return m_clockwise; }
    void SetFillClockwise(bool clockwise) { m_clockwise = clockwise; }

    void Populate(UiDrawList& list, const UiPlacement& placement, glm::vec4 colour, UiDrawContext& context) override;

private:
    void PopulateRadial(UiDrawList& list, const UiPlacement& placement, glm::vec4 colour) const;

    Sprite m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_clockwise = true;
};

}  // namespace platform
