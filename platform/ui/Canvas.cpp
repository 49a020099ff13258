/*
 * Keeps the enabled canvases in a sorted list and works out how many screen pixels one canvas unit
 * covers. OnEnable and OnDisable add a canvas to the shared static list and take it out, with
 * m_listed recording whether it is in there. ScaleFactor reads the screen size on each call and
 * passes it to the CanvasScaler on the same object, so no stored factor has to be refreshed after
 * a resize.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
std::uint64_t s_nextSerial = 0;
}  // namespace

Canvas::Canvas() : m_serial(s_nextSerial++) {}

Canvas& Canvas::CreateScaled(std::string name, int sortingOrder) {
    GameObject& object = GameObject::Create(std::move(name));
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    object.AddComponent<CanvasScaler>();
    object.AddComponent<RectTransform>();
    return canvas;
}

std::vector<Canvas*>& Canvas::EnabledList() {
    static std::vector<Canvas*> list;
    return list;
}

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList(); }

// A handful of canvases: kept in creation order by inserting in place.
void Canvas::OnEnable() {
    if (m_listed) return;
    std::vector<Canvas*>& list = EnabledList();
    // A canvas that is enabled again returns to its old place: with serials 0, 1 and 2, number 1
    // lands between 0 and 2.
    auto at = std::upper_bound(list.begin(), list.end(), m_serial,
                               [](std::uint64_t serial, const Canvas* c) { return serial < c->m_serial; });
    list.insert(at, this);
    m_listed = true;
}

void Canvas::OnDisable() {
    if (!m_listed) return;
    std::erase(EnabledList(), this);
    m_listed = false;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsEnabled()) return 1.0f;
    return scaler->ComputeScaleFactor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { m_match = std::clamp(match, 0.0f, 1.0f); }

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
    if (m_mode == ScaleMode::ConstantPixelSize) return m_constantFactor;
    // Negated greater-than tests send NaN to the fallback as well, ahead of the divisions and
    // logarithms below.
    if (!(m_reference.x > 0.0f && m_reference.y > 0.0f) || !(screenSize.x > 0.0f && screenSize.y > 0.0f)) {
        if (!m_reportedBadReference) {
            m_reportedBadReference = true;
            Log::Error("CanvasScaler on '{}': reference resolution {}x{} is not positive; using scale 1",
                       GetGameObject().GetName(), m_reference.x, m_reference.y);
        }
        return 1.0f;
    }
    const float logWidth = std::log2(screenSize.x / m_reference.x);
    const float logHeight = std::log2(screenSize.y / m_reference.y);
    // A 1080 x 2400 screen against 1080 x 1920 has ratios 1 and 1.25, so match 0 gives 1, match
    // 0.5 about 1.118 and match 1 gives 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

void CanvasGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

}  // namespace platform
