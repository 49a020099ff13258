#include "sample/play/SampleTutorial.h"

#include "kit/tutorial/QvTutorialButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <array>
#include <string>

namespace sample {
namespace {

using platform::GameObject;
using platform::RectTransform;

constexpr std::array<const char*, 2> kLessons{"Tap a target to select it", "Swipe up to throw a ball at it"};

// A lesson may run to two lines on a narrow phone.
platform::Text& LessonLabel(RectTransform& rect, const std::string& words, int size, glm::vec4 colour) {
    platform::Text& label = platform::Text::AddLabel(rect, words, size, colour);
    label.SetWrap(true);
    return label;
}

// A hint is a dark band across the middle of the screen, clear of the lane's far end where the
// first target waits, with its Next button below the words. Canvas units (1080 wide).
GameObject& BuildHint(platform::Transform& parent, const char* words) {
    auto& hint = RectTransform::Create("Hint", &parent);
    hint.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    hint.SetSizeDelta({-80.0f, 300.0f});
    hint.SetAnchoredPosition({0.0f, 120.0f});
    platform::UiImage::AddTo(hint, {}, {0.08f, 0.1f, 0.16f, 0.82f});

    auto& text = RectTransform::Create("Text", &hint.GetTransform());
    text.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    text.SetSizeDelta({-60.0f, -130.0f});
    text.SetAnchoredPosition({0.0f, -50.0f});
    LessonLabel(text, words, 60, {1.0f, 1.0f, 1.0f, 1.0f});

    auto& next = RectTransform::Create("TutorialNextButton", &hint.GetTransform());
    next.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    next.SetSizeDelta({320.0f, 100.0f});
    next.SetAnchoredPosition({0.0f, -75.0f});
    platform::UiImage::AddTo(next, {}, {0.98f, 0.76f, 0.2f, 1.0f});
    next.GetGameObject().AddComponent<platform::Button>();
    next.GetGameObject().AddComponent<Quorvel::Tutorial::QvTutorialButton>().buttonAction =
        Quorvel::Tutorial::ButtonAction::Next;
    auto& label = RectTransform::Create("Label", &next.GetTransform());
    label.Stretch();
    LessonLabel(label, "Next", 52, {0.15f, 0.1f, 0.05f, 1.0f});

    hint.GetGameObject().SetActive(false);
    return hint.GetGameObject();
}

}  // namespace

Quorvel::Tutorial::QvTutorialManager& BuildTutorial(platform::Transform& canvas) {
    auto& root = RectTransform::Create("Tutorial", &canvas);
    root.Stretch();
    auto& manager = root.GetGameObject().AddComponent<Quorvel::Tutorial::QvTutorialManager>();
    for (const char* words : kLessons) {
        GameObject& hint = BuildHint(root.GetTransform(), words);
        // A step shows its hint while it runs, the way a scene wires a step's callbacks.
        auto& step = root.GetGameObject().AddComponent<Quorvel::Tutorial::QvTutorial>();
        platform::Ref<GameObject> shown = hint;
        step.onExecute.Add([shown] {
            if (shown) shown->SetActive(true);
        });
        step.onEnd.Add([shown] {
            if (shown) shown->SetActive(false);
        });
        manager.tutorials.emplace_back(step);
    }
    return manager;
}

}  // namespace sample
