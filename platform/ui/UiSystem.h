#pragma once
// UiSystem: lays out, draws and hit-tests every canvas.
//
// Drawing: canvases in ascending sortingOrder (ties in creation order); inside each, a parent
// before its children and children in sibling order, so whatever comes later lies on top. Only
// active objects with a RectTransform take part; a plain object under a canvas hides its subtree
// from the interface.
//
// Pointer: at the start of each frame (after the InputService has read the frame's events), the
// top-most raycast target under the pointer is found. A primary press on any raycast target is
// claimed from world code (InputService::ClaimPrimaryPress); if the target is, or lies inside, an
// interactable Button that button is pressed, and a release over the same button clicks it once.
// So a tap on a button reaches only the top-most button and never the world beneath, and a
// non-interactable button still blocks what lies under it.
//
// Add an InputService to the engine for pointer handling; without one the interface only draws.
// When the engine has a RenderSystem, the interface joins it as an overlay (at once, or at the
// first frame start after the renderer was added) and is drawn over the 3D scene every frame.

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Canvas;
class InputService;

class UiSystem : public EngineService {
public:
    /// Joins the current engine's RenderSystem at once when there is one already.
    UiSystem();
    ~UiSystem() override;

    /// Fonts used by every label; its folder can be changed (tests, packaged builds).
    FontLibrary& Fonts() { return m_fonts; }

    /// Appends this frame's interface to `out`, in draw order (other overlays may share the list).
    void BuildDrawList(UiDrawList& out);

    /// The pointer was over a raycast target at the start of this frame.
    bool IsPointerOverUi() const { return m_pointerOverUi; }
    /// The top-most raycast target at a screen point, or nullptr.
    Graphic* RaycastTop(glm::vec2 screenPoint);
    /// Every raycast target at a screen point, top-most first.
    std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
    /// The button a press at the point would reach (interactable or not), or nullptr.
    Button* ButtonAt(glm::vec2 screenPoint);
    /// The button held down right now, or nullptr.
    Button* PressedButton() const { return m_pressed.Get(); }

    /// First active Button on an object of that name, in creation order; nullptr if none.
    static Button* FindButton(std::string_view objectName);
    /// The centre of an element on screen, pixels: where automation presses it.
    static glm::vec2 ScreenCentreOf(const RectTransform& element) { return element.GetScreenRect().Centre(); }
    /// The first enabled Button on the graphic's object or its ancestors (up to the canvas).
    static Button* ButtonFor(const Graphic& graphic);

    /// Runs the pointer logic against `input` for this frame (OnFrameStart does this).
    void ProcessPointer(InputService& input);

    void OnFrameStart() override;

private:
    struct Item {
        Graphic* graphic;
        UiPlacement placement;
        float alpha;
        bool blocksRaycasts;
        float canvasScale;
    };
    struct Tint {
        const Graphic* graphic;
        glm::vec4 tint;
    };
    void JoinRenderer(Engine& engine);
    void Collect();
    void Walk(GameObject& object, const UiPlacement& placement, float alpha, bool blocks, float canvasScale);
    const Item* TopItemAt(glm::vec2 screenPoint) const;

    FontLibrary m_fonts;
    std::vector<Item> m_items;
    std::vector<Button*> m_buttons;
    std::vector<Canvas*> m_canvases;  // root canvases, drawing order
    std::vector<Tint> m_tints;        // buttons' target graphics, by address
    Ref<Button> m_pressed;
    bool m_pointerOverUi = false;
    bool m_joinedRenderer = false;
    // The renderer may outlive this service (services die in reverse order of addition); its
    // overlay callback checks this token instead of holding a bare pointer.
    std::shared_ptr<UiSystem*> m_self = std::make_shared<UiSystem*>(this);
};

}  // namespace platform
