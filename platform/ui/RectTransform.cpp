/*
 * Lays out interface elements: anchors, pivot, size delta and position become a rectangle in
 * canvas units plus a scale and offset that map it to the screen. GetPlacement climbs through
 * ParentPlacement to the root canvas, where PlaceRoot supplies the screen's rectangle, and
 * PlaceChild then applies one level at a time on the way back. Nothing is cached, so each query
 * walks the ancestors again and sees their current values. SetScreenPosition runs the same
 * arithmetic backwards.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {

UiRect UiPlacement::ScreenRect() const {
    const glm::vec2 a = ToScreen(rect.min);
    const glm::vec2 b = ToScreen(rect.max);
    return {glm::min(a, b), glm::max(a, b)};  // a negative scale mirrors the element
}

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    GameObject& object = parent ? GameObject::Create(std::move(name), *parent) : GameObject::Create(std::move(name));
    return object.AddComponent<RectTransform>();
}

RectTransform& RectTransform::CreateAnchored(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 pivot,
                                             glm::vec2 position, glm::vec2 size) {
    RectTransform& rect = Create(std::move(name), &parent);
    // Equal anchors span nothing, so the size delta set below is the element's full size.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

RectTransform& RectTransform::CreateFilling(std::string name, Transform& parent, float inset) {
    RectTransform& rect = Create(std::move(name), &parent);
    rect.Stretch();
    // The delta is added to the parent's size: an inset of 10 in a 400 x 300 parent gives 380 x
    // 280, with 10 left on every side when the pivot is 0.5.
    rect.SetSizeDelta({-2.0f * inset, -2.0f * inset});
    return rect;
}

void RectTransform::Stretch() {
    m_anchorMin = {0.0f, 0.0f};
    m_anchorMax = {1.0f, 1.0f};
    m_sizeDelta = {0.0f, 0.0f};
    SetAnchoredPosition({0.0f, 0.0f});
}

glm::vec2 RectTransform::GetAnchoredPosition() const {
    const glm::vec3& p = GetTransform().GetLocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Transform& t = GetTransform();
    // The anchored position lives in the transform's local x and y; z is carried over unchanged.
    t.SetLocalPosition({position.x, position.y, t.GetLocalPosition().z});
}

namespace {

// A Canvas with no Canvas above it: the root of an interface hierarchy.
const Canvas* RootCanvasOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (!canvas) return nullptr;
    const Transform* parent = object.GetTransform().GetParent();
    return parent && parent->GetGameObject().GetComponentInParent<Canvas>() ? nullptr : canvas;
}

}  // namespace

RectTransform* RectTransform::GetParentRect() const {
    // A root canvas is laid out against the screen, even when its object has a parent transform.
    if (RootCanvasOf(GetGameObject())) return nullptr;
    Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

UiPlacement RectTransform::PlaceRoot(float scaleFactor) {
    // Zero, negative and NaN factors become 1, since the screen size is divided by this.
    const float f = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    const glm::vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // A 540 x 960 screen at factor 0.5 gives a rectangle of 1080 x 1920 units, which the scale
    // maps back to pixels.
    return {{{0.0f, 0.0f}, screen / f}, glm::vec2{f}, glm::vec2{0.0f}};
}

UiPlacement RectTransform::PlaceChild(const UiPlacement& parent, const RectTransform& child) {
    const glm::vec2 parentMin = parent.rect.min;
    const glm::vec2 parentSize = parent.rect.Size();
    const glm::vec2 anchorLo = parentMin + child.m_anchorMin * parentSize;
    const glm::vec2 anchorHi = parentMin + child.m_anchorMax * parentSize;
    const glm::vec2 size = (anchorHi - anchorLo) + child.m_sizeDelta;
    // In a parent 1000 wide, anchors and pivot at 0.5, position 100 and size delta 200 put the
    // pivot at 600 and the rectangle from 500 to 700.
    const glm::vec2 pivotPoint = anchorLo + (anchorHi - anchorLo) * child.m_pivot + child.GetAnchoredPosition();

    UiPlacement out;
    out.rect.min = pivotPoint - child.m_pivot * size;
    out.rect.max = out.rect.min + size;
    // The element's local scale works about its pivot: p' = pivot + k (p - pivot), in parent space.
    const glm::vec3& s = child.GetTransform().GetLocalScale();
    const glm::vec2 k{s.x, s.y};
    out.scale = parent.scale * k;
    // The offset keeps the pivot still while scale shrinks or grows the rest. With parent scale 2,
    // pivot 600 and k 0.5, scale is 1 and offset 600, so the pivot maps to 1200, just as under the
    // parent alone.
    out.offset = parent.offset + parent.scale * (pivotPoint * (glm::vec2{1.0f} - k));
    return out;
}

UiPlacement RectTransform::GetPlacement() const {
    // A root's own anchors, size and position are ignored.
    if (const Canvas* canvas = RootCanvasOf(GetGameObject())) return PlaceRoot(canvas->ScaleFactor());
    return PlaceChild(ParentPlacement(), *this);
}

UiPlacement RectTransform::ParentPlacement() const {
    if (const Canvas* canvas = RootCanvasOf(GetGameObject())) return PlaceRoot(canvas->ScaleFactor());
    if (const RectTransform* parent = GetParentRect()) return parent->GetPlacement();
    // A canvas whose own RectTransform is not there yet (objects still being built).
    const Transform* parentTransform = GetTransform().GetParent();
    if (parentTransform)
        if (const Canvas* canvas = RootCanvasOf(parentTransform->GetGameObject())) return PlaceRoot(canvas->ScaleFactor());
    // With no canvas found, one unit counts as one pixel.
    return PlaceRoot(1.0f);
}

UiRect RectTransform::GetRect() const { return GetPlacement().rect; }

glm::vec2 RectTransform::GetScreenPosition() const {
    if (RootCanvasOf(GetGameObject())) return GetPlacement().ScreenRect().Centre();
    const UiPlacement parent = ParentPlacement();
    const UiRect rect = PlaceChild(parent, *this).rect;
    // The pivot is the fixed point of the element's own scale, so the parent's map places it.
    return parent.ToScreen(rect.min + m_pivot * rect.Size());
}

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    if (RootCanvasOf(GetGameObject())) return;  // a root always covers the screen
    const UiPlacement parentPlacement = ParentPlacement();
    if (parentPlacement.scale.x == 0.0f || parentPlacement.scale.y == 0.0f) return;  // scaled to nothing
    // Undoing the parent's map needs a scale other than zero on both axes, hence the check before
    // it.
    const glm::vec2 target = parentPlacement.FromScreen(screenPoint);
    const glm::vec2 parentMin = parentPlacement.rect.min;
    const glm::vec2 parentSize = parentPlacement.rect.Size();
    const glm::vec2 anchorLo = parentMin + m_anchorMin * parentSize;
    const glm::vec2 anchorHi = parentMin + m_anchorMax * parentSize;
    // This solves PlaceChild's pivot formula for the position: a target of 600 with the anchor
    // point at 500 gives 100. The element's own scale plays no part, because it leaves the pivot
    // in place.
    SetAnchoredPosition(target - (anchorLo + (anchorHi - anchorLo) * m_pivot));
}

}  // namespace platform
