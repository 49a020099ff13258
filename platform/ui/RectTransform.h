#pragma once
// RectTransform: the rectangle of an interface element, laid out inside its parent's rectangle.
//
// Space: canvas units, origin at the parent rectangle's top-left corner, +x right, +y down (the
// screen's convention, platform/core/Screen.h). A canvas unit is one screen pixel times the
// canvas's scale factor (CanvasScaler).
//
//   anchorMin/anchorMax  corners of the anchor box as fractions of the parent rectangle
//                        ((0,0) top-left, (1,1) bottom-right). Default (0.5, 0.5) both.
//   pivot                the point of this rectangle that anchoredPosition places, as a fraction
//                        of its own size ((0,0) top-left). Default (0.5, 0.5).
//   anchoredPosition     offset of the pivot from the anchor reference point (the anchor box
//                        interpolated at the pivot). Stored as the Transform's local x and y, so
//                        tweens of the local position move the element. Default (0, 0).
//   sizeDelta            size minus the anchor box size; with equal anchors, the size. Default
//                        (100, 100).
// The Transform's local scale scales the element (and its children) about its pivot; rotation is
// not applied to interface elements.
//
// The Transform's world position is not a screen point: to pin an element over a point of the
// screen (a health bar over a tower, a label over a hit), use SetScreenPosition/GetScreenPosition.
//
// The root of a hierarchy is the object carrying a Canvas: its rectangle is the whole screen in
// canvas units, whatever its own anchors say.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace platform {

/// An axis-aligned rectangle, min = top-left, max = bottom-right.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    /// Inclusive of the top/left edge, exclusive of the bottom/right one, so two rectangles that
    /// share an edge never both contain a point of it.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

/// Where an element sits: its rectangle in its own layout space, and the map from that space to
/// screen pixels (screen = offset + scale * point).
struct UiPlacement {
    UiRect rect;
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 ToScreen(glm::vec2 p) const { return offset + scale * p; }
    glm::vec2 FromScreen(glm::vec2 p) const { return (p - offset) / scale; }
    UiRect ScreenRect() const;
};

class RectTransform : public Component {
public:
    /// A new interface object with a RectTransform, as a child of `parent` when given.
    static RectTransform& Create(std::string name, Transform* parent = nullptr);
    /// A new element of `size` anchored at the point `anchor` of `parent` ((0,0) its top left,
    /// (1,1) its bottom right), its pivot placed `position` from that point: how scene builders lay
    /// out most of an interface.
    static RectTransform& CreateAnchored(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                                         glm::vec2 position, glm::vec2 size);
    /// A new element filling `parent`, `inset` in from each of its sides.
    static RectTransform& CreateFilling(std::string name, Transform& parent, float inset = 0.0f);

    glm::vec2 GetAnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(glm::vec2 anchor) { m_anchorMin = anchor; }
    glm::vec2 GetAnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(glm::vec2 anchor) { m_anchorMax = anchor; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { m_anchorMin = min; m_anchorMax = max; }
    /// Anchors at (0,0)-(1,1) with sizeDelta 0 and anchoredPosition 0: fills the parent.
    void Stretch();
    glm::vec2 GetPivot() const { return m_pivot; }
    void SetPivot(glm::vec2 pivot) { m_pivot = pivot; }
    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 GetSizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(glm::vec2 size) { m_sizeDelta = size; }

    /// The parent's RectTransform, or nullptr at a root (a Canvas with no Canvas above it).
    RectTransform* GetParentRect() const;
    /// This element's rectangle in its parent's layout space (canvas units).
    UiRect GetRect() const;
    /// Placement from the canvas down to this element (computed now from the whole chain).
    UiPlacement GetPlacement() const;
    /// The rectangle on screen, in pixels.
    UiRect GetScreenRect() const { return GetPlacement().ScreenRect(); }
    /// Moves the element so that its pivot lies on `screenPoint` (pixels), keeping its anchors.
    /// Does nothing at a root or under a parent scaled to nothing.
    void SetScreenPosition(glm::vec2 screenPoint);
    /// Where the pivot lies on screen, pixels.
    glm::vec2 GetScreenPosition() const;

    /// Placement of `child` inside a parent placed at `parent`.
    static UiPlacement PlaceChild(const UiPlacement& parent, const RectTransform& child);
    /// Placement of a root: the whole screen at the given canvas scale factor (> 0).
    static UiPlacement PlaceRoot(float scaleFactor);

private:
    UiPlacement ParentPlacement() const;

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f};
};

}  // namespace platform
