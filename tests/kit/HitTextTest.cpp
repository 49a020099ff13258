/*
 * Runs the on-screen effects in a live engine: texts launched by hit events, a label pinned over a
 * world point, a billboard and a spacer. The fixture supplies a screen of fixed size, a tagged
 * main camera, a canvas and a template that builds a text. Each event makes the launcher build one
 * instance under the canvas, and the tests find the instances by type and step time to watch them
 * rise, fade and vanish. Expected screen positions come from the camera's own projection, so they
 * do not depend on its settings.
 */
#include "KitTestSupport.h"

#include "framework/events/QvHitTextEvent.h"
#include "kit/effects/HitText.h"
#include "kit/effects/QvBillboard.h"
#include "kit/effects/QvHitTextLauncher.h"
#include "kit/effects/QvSpacer.h"
#include "kit/effects/QvUiToWorldPos.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Quorvel;
using namespace Quorvel::Effects;

class HitTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Screen::SetSize(540, 960);
        camera = &platform::GameObject::Create("Main Camera").AddComponent<platform::Camera>();
        camera->GetGameObject().SetTag("MainCamera");
        canvasRect = &platform::RectTransform::Create("Canvas");
        canvasRect->GetGameObject().AddComponent<platform::Canvas>();
        // The launcher refers to this recipe by name. It links the label to the HitText while
        // building, since the launched text is written and faded through that field.
        engine.Templates().Register("HitText", [](platform::GameObject& root) {
            root.AddComponent<platform::RectTransform>();
            auto& label = root.AddComponent<platform::Text>();
            root.AddComponent<HitText>().text = &label;
        });
    }

    // Searches anew on every call. Texts remove themselves, so pointers from an earlier call must
    // not be used after time has been stepped.
    std::vector<HitText*> Texts() const { return engine.FindObjectsOfType<HitText>(); }

    platform::Engine engine;
    platform::Camera* camera = nullptr;
    platform::RectTransform* canvasRect = nullptr;
};

TEST_F(HitTextTest, LauncherPlacesATextOverTheWorldPointThatHopsSpreadsAndGoes) {
    auto& launcher = kit_testing::MakeOn<QvHitTextLauncher>("Launcher");
    launcher.hitTextTemplate = {"HitText"};
    launcher.parent = canvasRect->GetGameObject();
    engine.Step(0.0f);

    const glm::vec3 world{0.0f, 0.0f, 10.0f};  // straight ahead: the screen's centre
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // All forty are launched without a step in between, so they start from the same point. The
    // number is large so that the sideways spread shows on both sides.
    for (int i = 0; i < 40; ++i) Events::QvHitTextEvent::Trigger("+5", world);
    std::vector<HitText*> texts = Texts();
    ASSERT_EQ(texts.size(), 40u);
    for (HitText* text : texts) {
        EXPECT_EQ(text->text->GetText(), "+5");
        EXPECT_EQ(text->GetTransform().GetParent(), &canvasRect->GetTransform());
        EXPECT_NEAR(text->GetComponent<platform::RectTransform>()->GetScreenPosition().x, screen.x, 0.01f);
    }

    // At 0.48 seconds the texts are near the end of their life but still there; the 0.1 seconds
    // stepped further down takes them past it.
    engine.StepSeconds(0.48f, 0.02f);
    float left = 0.0f, right = 0.0f;
    for (HitText* text : Texts()) {
        const glm::vec2 at = text->GetComponent<platform::RectTransform>()->GetScreenPosition();
        const float dx = at.x - screen.x;
        EXPECT_LE(std::abs(dx), HitText::kSpread + 0.01f);
        // Screen y grows downwards, so a risen text has a smaller y than its starting point.
        EXPECT_LT(at.y, screen.y - 60.0f);  // risen most of the way
        EXPECT_LT(text->text->GetColour().a, 0.5f);
        left = std::min(left, dx);
        right = std::max(right, dx);
    }
    EXPECT_LT(left, -10.0f);  // spread to both sides
    EXPECT_GT(right, 10.0f);

    engine.StepSeconds(0.1f, 0.02f);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(HitTextTest, DisabledLauncherShowsNothingAndABadTemplateIsOneLine) {
    auto& launcher = kit_testing::MakeOn<QvHitTextLauncher>("Launcher");
    launcher.hitTextTemplate = {"HitText"};
    engine.Step(0.0f);
    launcher.SetEnabled(false);
    Events::QvHitTextEvent::Trigger("miss", {0, 0, 5});
    EXPECT_TRUE(Texts().empty());

    // This template builds an object without a HitText, which the launcher has to report and clean
    // up.
    engine.Templates().Register("Plain", [](platform::GameObject& root) { root.AddComponent<platform::RectTransform>(); });
    launcher.hitTextTemplate = {"Plain"};
    launcher.SetEnabled(true);
    platform::CaptureLog log;
    Events::QvHitTextEvent::Trigger("a", {0, 0, 5});
    Events::QvHitTextEvent::Trigger("b", {0, 0, 5});
    engine.Step(0.0f);
    // Two events hit the bad template but only one line is logged, so the complaint is not
    // repeated for each hit.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("builds no HitText"));
    // After the step no half-built instance is left in the scene.
    EXPECT_EQ(engine.FindObjectByName("Plain"), nullptr);
}

TEST_F(HitTextTest, UiToWorldPosPinsOnEveryShowingOnly) {
    auto& marker = platform::GameObject::Create("Tower");
    marker.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    auto& label = platform::RectTransform::Create("Label", &canvasRect->GetTransform());
    // The label is hidden before the pin is added, so the pin is first enabled when its target and
    // offset are already set. Pinning happens at that moment and not on later frames.
    label.GetGameObject().SetActive(false);
    auto& pin = label.GetGameObject().AddComponent<QvUiToWorldPos>();
    pin.SetPlacementTransform(marker);
    pin.offset = {0.0f, 2.0f, 0.0f};
    label.GetGameObject().SetActive(true);
    const glm::vec3 expected = camera->WorldToScreenPoint({0.0f, 2.0f, 20.0f});
    EXPECT_NEAR(label.GetScreenPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(label.GetScreenPosition().y, expected.y, 0.01f);
    EXPECT_LT(expected.y, 480.0f);  // above the centre

    marker.GetTransform().SetPosition({5.0f, 0.0f, 20.0f});
    engine.StepFrames(2);
    EXPECT_NEAR(label.GetScreenPosition().x, expected.x, 0.01f);  // it does not follow
    label.GetGameObject().SetActive(false);
    label.GetGameObject().SetActive(true);
    // Showing the label again recomputes the place from the marker's new x of 5, which lies to the
    // right of the old one.
    EXPECT_GT(label.GetScreenPosition().x, expected.x + 10.0f);
}

TEST_F(HitTextTest, BillboardFacesAwayFromTheCameraAndSpacerLinesChildrenUp) {
    camera->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // looking along +X
    auto& sign = platform::GameObject::Create("Sign");
    sign.GetTransform().SetPosition({10.0f, 0.0f, 3.0f});
    sign.AddComponent<QvBillboard>();
    engine.Step(0.0f);
    // Facing the camera's direction shifted by the offset (0,0,-1) in camera space: toward -X.
    const glm::vec3 forward = sign.GetTransform().Forward();
    // The direction comes from the camera's rotation and not from the line between the two. Aiming
    // from (10, 0, 3) at a camera at the origin would give a z of about -0.29 where 0 is expected.
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);

    auto& row = platform::GameObject::Create("Row");
    // The row is placed far from the origin so that absolute child positions cannot be mistaken
    // for ones relative to it.
    row.GetTransform().SetPosition({100.0f, 100.0f, 100.0f});
    for (int i = 0; i < 3; ++i) platform::GameObject::Create("Item", row.GetTransform());
    auto& spacer = row.AddComponent<QvSpacer>();
    spacer.space = 1.5f;
    // Only y is switched on here; the results show x already on and z off. With a spacing of 1.5
    // the third item lands at (3, 3, 0).
    spacer.y = true;
    spacer.Execute();
    for (std::size_t i = 0; i < 3; ++i) {
        const float at = 1.5f * static_cast<float>(i);
        const glm::vec3 p = row.GetTransform().GetChild(i).GetPosition();
        EXPECT_NEAR(p.x, at, 1e-4f);
        EXPECT_NEAR(p.y, at, 1e-4f);
        EXPECT_NEAR(p.z, 0.0f, 1e-4f);  // absolute, not offsets from the row
    }
}

}  // namespace
