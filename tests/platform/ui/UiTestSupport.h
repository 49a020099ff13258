#pragma once
// Small scenes for the interface tests: one canvas on a 1000 x 800 screen at scale 1.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace platform::test {

class UiScene : public ::testing::Test {
protected:
    UiScene() { Screen::SetSize(1000, 800); }
    ~UiScene() override { Screen::SetSize(540, 960); }

    /// An element with its top-left corner at `topLeft` of the parent and the given size.
    RectTransform& Element(const std::string& name, Transform& parent, glm::vec2 topLeft, glm::vec2 size) {
        RectTransform& rt = RectTransform::Create(name, &parent);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(topLeft);
        rt.SetSizeDelta(size);
        return rt;
    }
    /// A button with an image, counting its clicks into `clicks`.
    Button& MakeButton(const std::string& name, Transform& parent, glm::vec2 topLeft, glm::vec2 size, int& clicks) {
        RectTransform& rt = Element(name, parent, topLeft, size);
        rt.GetGameObject().AddComponent<UiImage>();
        Button& button = rt.GetGameObject().AddComponent<Button>();
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }
    /// Presses and releases the primary button at a screen point, frame by frame.
    void Tap(glm::vec2 at) {
        input.QueuePointerDown(at);
        input.QueuePointerUp(at);
        engine.StepFrames(2);
    }

    Engine engine;
    InputService& input = engine.AddService<InputService>();
    UiSystem& ui = engine.AddService<UiSystem>();
    RectTransform& canvasRect = []() -> RectTransform& {
        GameObject& object = GameObject::Create("Canvas");
        object.AddComponent<Canvas>();
        return *object.GetComponent<RectTransform>();
    }();
    Transform& root = canvasRect.GetTransform();
};

/// Total area of the triangles in a draw list, in square pixels.
inline double DrawnArea(const UiDrawList& list) {
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const glm::vec2 a = list.vertices[list.indices[i]].position;
        const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
        const glm::vec2 c = list.vertices[list.indices[i + 2]].position;
        area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
    }
    return area;
}

}  // namespace platform::test
