// The kit's result panel in a loaded scene, played the way a player does: the flow shows it, it
// pops in, a tap on Next lands through the interface's hit testing, and it pops out and hides.

#include "KitTestSupport.h"

#include "framework/events/QvEventManager.h"
#include "kit/effects/QvDoScale.h"
#include "kit/ui/QvGameplayUIManager.h"
#include "kit/ui/QvLevelCompletePanel.h"
#include "kit/ui/QvNextButton.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Quorvel;
using namespace Quorvel::UI;

// Listens on the same bus as the panel, to prove that a tap became a button event. It joins on
// enabling and leaves on disabling, so the bus holds no listener that is switched off.
class NextPressLog : public platform::Component, public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    int nextPresses = 0;
    void OnEnable() override { Events::QvEventStartListening<Events::QvUIButtonEvent>(this); }
    void OnDisable() override { Events::QvEventStopListening<Events::QvUIButtonEvent>(this); }
    // The event carries the button that was pressed. The cast gives null for any other kind of
    // button, or for none, and such events add nothing.
    void OnQvEvent(Events::QvUIButtonEvent e) override { nextPresses += dynamic_cast<QvNextButton*>(e.ButtonType.Get()) ? 1 : 0; }
};

// Serves as the loader's recipe for the level. Scene loading holds Awake and OnEnable back until
// the objects are built, so references can be set here without a build block.
void BuildLevelScene(platform::Scene&) {
    platform::GameObject& canvas = platform::GameObject::Create("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::RectTransform& panel = platform::RectTransform::Create("LevelCompletePanel", &canvas.GetTransform());
    panel.Stretch();
    panel.GetGameObject().AddComponent<QvLevelCompletePanel>();
    platform::RectTransform& content = platform::RectTransform::Create("Content", &panel.GetTransform());
    content.SetSizeDelta({400, 300});
    content.GetGameObject().AddComponent<Effects::QvDoScale>();
    platform::RectTransform& next = platform::RectTransform::Create("NextButton", &content.GetTransform());
    next.SetSizeDelta({200, 80});
    next.GetGameObject().AddComponent<platform::UiImage>();
    next.GetGameObject().AddComponent<platform::Button>();
    next.GetGameObject().AddComponent<QvNextButton>();
    // The panel starts hidden, so its OnEnable, and the pop-in with it, waits until the game flow
    // shows it.
    panel.GetGameObject().SetActive(false);

    auto& ui = platform::GameObject::Create("GameplayUI").AddComponent<QvGameplayUIManager>();
    // The manager reaches the panel through this reference, which works although the panel is
    // inactive.
    ui.levelCompletePanel = panel.GetGameObject().GetComponent<QvLevelCompletePanel>();
    platform::GameObject::Create("PressLog").AddComponent<NextPressLog>();
}

TEST(KitSceneTest, ResultPanelPopsInTakesATapOnNextAndPopsOut) {
    platform::Screen::SetSize(540, 960);
    platform::Engine engine;
    auto& input = engine.AddService<platform::InputService>();
    engine.AddService<platform::UiSystem>();
    engine.Scenes().Register("Level 1", &BuildLevelScene);
    engine.Scenes().LoadScene("Level 1");
    // One frame runs after loading, before the manager's instance is looked up.
    engine.Step(1.0f / 60.0f);

    QvGameplayUIManager* ui = QvGameplayUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    platform::GameObject& panel = ui->levelCompletePanel->GetGameObject();
    ui->EnableLevelComplete(true);
    engine.StepSeconds(0.6f);  // the pop-in
    ASSERT_TRUE(panel.IsActiveSelf());
    auto* content = panel.GetComponentInChildren<Effects::QvDoScale>();
    // The content must be back at exactly full scale before the tap, since the button's place and
    // size on screen follow from it.
    ASSERT_EQ(content->GetTransform().GetLocalScale(), glm::vec3(1.0f));

    platform::Button* next = platform::UiSystem::FindButton("NextButton");
    ASSERT_NE(next, nullptr);
    // The point is taken from the laid-out button rather than written as numbers, so the tap still
    // lands if the layout changes.
    const glm::vec2 at = platform::UiSystem::ScreenCentreOf(*next->GetComponent<platform::RectTransform>());
    // Press and release are queued together at one point to form a tap, and the frames stepped
    // next deliver them. The log must then show exactly one press.
    input.QueuePointerDown(at);
    input.QueuePointerUp(at);
    engine.StepFrames(2);
    auto* log = engine.FindObjectOfType<NextPressLog>();
    EXPECT_EQ(log->nextPresses, 1);
    EXPECT_TRUE(panel.IsActiveSelf());  // popping out
    engine.StepSeconds(0.6f);
    // The panel hides itself only when the pop-out has finished, which is why it was still active
    // just after the tap.
    EXPECT_FALSE(panel.IsActiveSelf());
    // Hiding must also take the panel off the bus, or it would go on reacting to button events
    // while out of sight.
    EXPECT_FALSE(Events::QvEventManager::SubscriptionExists<Events::QvUIButtonEvent>(panel.GetComponent<QvLevelCompletePanel>()));
}

}  // namespace
