/*
 * Gathers the visible interface into a flat list, draws it and routes the mouse to its buttons.
 * Collect starts at the outermost canvases and Walk descends from them, storing graphics in
 * drawing order with their placement and inherited group state. Drawing reads that list forwards
 * and hit tests read it backwards, so what is drawn last is hit first. The list holds raw pointers
 * and is rebuilt before each use. Pointer handling runs at frame start, while the renderer asks
 * for the drawing through a registered callback.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <utility>

namespace platform {

UiSystem::UiSystem() {
    // The engine or its renderer may not exist yet; OnFrameStart tries again.
    if (Engine* engine = Engine::TryCurrent()) JoinRenderer(*engine);
}

// The renderer's callback reaches this object only through m_self, so clearing it keeps a later
// call from using a destroyed system.
UiSystem::~UiSystem() { *m_self = nullptr; }

void UiSystem::JoinRenderer(Engine& engine) {
    // A second registration would draw the interface twice.
    if (m_joinedRenderer) return;
    RenderSystem* renderer = engine.FindService<RenderSystem>();
    if (!renderer) return;
    m_joinedRenderer = true;
    renderer->AddOverlayProvider([self = std::weak_ptr<UiSystem*>(m_self)](UiDrawList& list) {
        if (auto alive = self.lock(); alive && *alive) (*alive)->BuildDrawList(list);
    });
}

void UiSystem::Collect() {
    // Cleared before the engine check, so without an engine the lists are empty rather than stale.
    m_items.clear();
    m_buttons.clear();
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;

    // Collected at least twice a frame (pointer, then drawing): the buffers are kept. A destroyed
    // canvas stays listed until the end of its frame, so it is skipped here.
    m_canvases.clear();
    for (Canvas* canvas : Canvas::Enabled()) {
        if (!canvas->IsAlive() || !canvas->GetGameObject().IsAlive()) continue;
        const Transform* parent = canvas->GetTransform().GetParent();
        if (parent && parent->GetGameObject().GetComponentInParent<Canvas>()) continue;  // drawn by the outer one
        m_canvases.push_back(canvas);
    }
    // Insertion sort: stable like before, and without the buffer std::stable_sort asks for (there
    // are a handful of canvases).
    for (std::size_t i = 1; i < m_canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && m_canvases[j]->GetSortingOrder() < m_canvases[j - 1]->GetSortingOrder(); --j)
            std::swap(m_canvases[j], m_canvases[j - 1]);
    // Lower sorting orders are walked first, so they are drawn underneath and hit last.
    for (Canvas* canvas : m_canvases) {
        const float scale = canvas->ScaleFactor();
        Walk(canvas->GetGameObject(), RectTransform::PlaceRoot(scale), 1.0f, true, scale);
    }
}

// alpha and blocks are passed by value, so a group affects its own object and descendants but not
// its siblings. Nested alphas multiply: 0.5 inside 0.5 gives 0.25. Once a group stops blocking
// raycasts, no group below it can turn that back on.
void UiSystem::Walk(GameObject& object, const UiPlacement& placement, float alpha, bool blocks, float canvasScale) {
    // One pass over the components for the groups (they apply to this object's own graphics too),
    // one for what draws and clicks; no lists are built per object.
    for (const auto& component : object.Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (!group || !group->IsAlive() || !group->IsEnabled()) continue;
        alpha *= group->GetAlpha();
        blocks = blocks && group->BlocksRaycasts();
    }
    // An object's graphics are stored before its children's, so children are drawn over their
    // parent.
    for (const auto& component : object.Components()) {
        if (!component->IsAlive() || !component->IsEnabled()) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) m_items.push_back({graphic, placement, alpha, blocks, canvasScale});
        else if (auto* button = dynamic_cast<Button*>(component.get())) m_buttons.push_back(button);
    }

    for (Transform* child : object.GetTransform().Children()) {
        GameObject& childObject = child->GetGameObject();
        if (!childObject.IsAlive() || !childObject.IsActiveSelf()) continue;
        const RectTransform* rect = childObject.GetComponent<RectTransform>();
        // A child without a RectTransform ends the descent: elements deeper under it are neither
        // drawn nor hit.
        if (!rect) continue;
        Walk(childObject, RectTransform::PlaceChild(placement, *rect), alpha, blocks, canvasScale);
    }
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    Collect();
    // A handful of buttons: a kept list, searched from the back so the last button tinting a
    // graphic wins, as it always has.
    m_tints.clear();
    for (const Button* button : m_buttons)
        if (const Graphic* target = button->GetTargetGraphic()) m_tints.push_back({target, button->CurrentTint()});

    for (const Item& item : m_items) {
        glm::vec4 colour = item.graphic->GetColour();
        auto tint = std::find_if(m_tints.rbegin(), m_tints.rend(), [&](const Tint& t) { return t.graphic == item.graphic; });
        if (tint != m_tints.rend()) colour *= tint->tint;
        // Group alpha scales only the opacity: a colour alpha of 0.8 in a group at 0.5 is drawn at
        // 0.4.
        colour.a *= item.alpha;
        if (colour.a <= 0.0f) continue;  // invisible; it may still catch the pointer
        UiDrawContext context{m_fonts, item.canvasScale};
        item.graphic->Populate(out, item.placement, colour, context);
    }
}

// Uses the list as last collected, so callers run Collect first. The returned pointer is valid
// only until the next Collect.
const UiSystem::Item* UiSystem::TopItemAt(glm::vec2 p) const {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->IsRaycastTarget()) continue;
        if (it->placement.ScreenRect().Contains(p)) return &*it;
    }
    return nullptr;
}

Graphic* UiSystem::RaycastTop(glm::vec2 screenPoint) {
    Collect();
    const Item* item = TopItemAt(screenPoint);
    return item ? item->graphic : nullptr;
}

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 screenPoint) {
    Collect();
    std::vector<Graphic*> out;
    // Front to back, the reverse of the drawing order.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->blocksRaycasts && it->graphic->IsRaycastTarget() && it->placement.ScreenRect().Contains(screenPoint))
            out.push_back(it->graphic);
    return out;
}

Button* UiSystem::ButtonAt(glm::vec2 screenPoint) {
    Graphic* top = RaycastTop(screenPoint);
    return top ? ButtonFor(*top) : nullptr;
}

// Finds the nearest enabled button on the graphic's object or its ancestors, so a press on an icon
// or label inside a button reaches that button. Whether it is interactable is not considered here:
// a button that is not interactable still hides one further up.
Button* UiSystem::ButtonFor(const Graphic& graphic) {
    for (const Transform* t = &graphic.GetTransform(); t; t = t->GetParent()) {
        const GameObject& object = t->GetGameObject();
        for (Button* button : object.GetComponents<Button>())
            if (button->IsEnabled()) return button;
        // Checked after the canvas object's own buttons, so a button on the root canvas can still
        // be found. A nested canvas does not stop the climb.
        if (object.GetComponent<Canvas>() && !(t->GetParent() && t->GetParent()->GetGameObject().GetComponentInParent<Canvas>()))
            break;  // the root canvas: nothing above it belongs to this interface
    }
    return nullptr;
}

// Searches the engine's buttons instead of the collected list. If several objects share the name,
// the first one found is returned.
Button* UiSystem::FindButton(std::string_view objectName) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    for (Button* button : engine->FindObjectsOfType<Button>())
        if (button->GetGameObject().GetName() == objectName) return button;
    return nullptr;
}

void UiSystem::ProcessPointer(InputService& input) {
    Collect();
    const glm::vec2 pointer = input.MousePosition();
    const Item* top = TopItemAt(pointer);
    m_pointerOverUi = top != nullptr;
    Button* over = top ? ButtonFor(*top->graphic) : nullptr;

    // A press is claimed for whichever graphic is hit, even one with no button, such as a plain
    // panel.
    if (input.RawMouseButtonDown(0) && top) {
        input.ClaimPrimaryPress();
        // Releases a button still held from an earlier press, so that two never look pressed at
        // once.
        if (Button* old = m_pressed.Get()) old->SetPressed(false);
        m_pressed.Reset();
        if (over && over->IsInteractableInHierarchy()) {
            over->SetPressed(true);
            m_pressed = over;
        }
    }
    // Handled after the press, so a press and release within one frame still count as a click.
    if (input.RawMouseButtonUp(0)) {
        Button* pressed = m_pressed.Get();
        // The pressed state is cleared before Click runs, so a click handler never sees a press
        // that is already over.
        m_pressed.Reset();
        if (pressed) {
            pressed->SetPressed(false);
            // Releasing elsewhere cancels the click: the button under the pointer must be the one
            // that was pressed.
            if (pressed == over) pressed->Click();
        }
    }
}

void UiSystem::OnFrameStart() {
    Engine* engine = Engine::TryCurrent();
    // Repeated at each frame start until it succeeds, to catch a renderer added after this system.
    if (engine) JoinRenderer(*engine);
    InputService* input = engine ? engine->FindService<InputService>() : nullptr;
    if (!input) {
        // Without input there is no pointer, so an earlier true must not linger.
        m_pointerOverUi = false;
        return;
    }
    input->BeginFrame();
    ProcessPointer(*input);
}

}  // namespace platform
