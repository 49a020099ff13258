#pragma once
// Small scenes for the game interface tests: an engine with an in-memory settings store, pointer
// input, the interface, a null audio device, the hub, a registered game controller whose links
// only record the levels it loads, a publisher SDK whose answers the test picks, and a 1000 x 800 canvas at scale 1
// on which buttons are pressed through the pointer queue.

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/storage/SettingsStore.h"
#include "support/HubRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "services/TestPublisherSdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnhold::testing {

/// Stands in for the drag component: only its enabled flag matters here.
class GrabberStandIn final : public platform::Component {};

class UiGameTest : public ::testing::Test {
protected:
    UiGameTest() {
        platform::Screen::SetSize(1000, 800);
        GameManager::InLevelCash = 0;
        platform::GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();
        platform::GameObject& canvasObject = platform::GameObject::Create("Canvas");
        canvasObject.AddComponent<platform::Canvas>();
        canvas = canvasObject.GetComponent<platform::Canvas>();
        grabber = &platform::GameObject::Create("Grabber").AddComponent<GrabberStandIn>();
        engine.BeginBuild();
        gm = &platform::GameObject::Create("GameManager").AddComponent<GameManager>();
        gm->links.loadLevel = [this](int id) { loads.push_back(id); };
        gm->links.enableLoadingPanel = [] {};
        gm->links.enableMainPanel = [] {};
        gm->links.disableMainPanel = [] {};
        gm->links.saveDefaultData = [] {};
        gm->links.hasEmptyTile = [] { return true; };
        gm->grabber = *grabber;
        engine.EndBuild();
        engine.Step(1.0f / 60.0f);  // the controller registers itself in its first frame
    }
    ~UiGameTest() override { platform::Screen::SetSize(540, 960); }

    GameplayEvents& Hub() { return *GameplayEvents::Instance(); }
    platform::Transform& Root() { return canvas->GetTransform(); }

    /// An interface element with its top-left corner at `topLeft` of the canvas.
    platform::RectTransform& Element(const std::string& name, glm::vec2 topLeft = {0, 0}, glm::vec2 size = {100, 50}) {
        platform::RectTransform& rt = platform::RectTransform::Create(name, &Root());
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(topLeft);
        rt.SetSizeDelta(size);
        return rt;
    }
    /// A pressable button with an image. Build the component that listens to it inside the same
    /// BeginBuild/EndBuild when its Awake must see fields set after AddComponent.
    platform::Button& MakeButton(const std::string& name, glm::vec2 topLeft, glm::vec2 size = {100, 50}) {
        platform::RectTransform& rt = Element(name, topLeft, size);
        rt.GetGameObject().AddComponent<platform::UiImage>();
        return rt.GetGameObject().AddComponent<platform::Button>();
    }
    /// A source with a clip, for click sounds; it does not play on enable.
    platform::AudioSource& MakeSource(platform::GameObject& on) {
        auto& source = on.AddComponent<platform::AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(platform::Synth::ButtonClick());
        return source;
    }
    /// Presses and releases the primary pointer on the centre of `button`, frame by frame.
    void Tap(const platform::Button& button) {
        const glm::vec2 at = platform::UiSystem::ScreenCentreOf(*button.GetComponent<platform::RectTransform>());
        input.QueuePointerDown(at);
        input.QueuePointerUp(at);
        engine.StepFrames(2);
    }

    platform::Engine engine;
    platform::SettingsStore& store = engine.AddService<platform::SettingsStore>();
    platform::InputService& input = engine.AddService<platform::InputService>();
    platform::UiSystem& ui = engine.AddService<platform::UiSystem>();
    platform::AudioSystem& audio = engine.AddService<platform::AudioSystem>();
    TestPublisherSdk sdk;
    platform::Canvas* canvas = nullptr;
    GrabberStandIn* grabber = nullptr;
    GameManager* gm = nullptr;
    /// Level ids the controller asked to load, in order.
    std::vector<int> loads;
};

}  // namespace tarnhold::testing
