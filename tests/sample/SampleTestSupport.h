#pragma once
// The sample's tests: a real engine with the services a level needs (Bullet, Recast, pointer
// input, the interface, tweens, an in-memory store), the game's own level scenes "Level 1" to
// "Level 3" (the framework's flow, its screens and the play), stepped in exact 1/60 s frames.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvEventManager.h"
#include "framework/events/QvHitTextEvent.h"
#include "kit/flow/QvLevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Button.h"
#include "sample/SampleGame.h"
#include "sample/SampleLevelScene.h"
#include "sample/play/LevelPlay.h"
#include "sample/play/SampleLevel.h"
#include "sample/play/Target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sample_testing {

inline constexpr float kFrame = 1.0f / 60.0f;

/// The hit texts shown while it exists, in order.
struct HeardHitTexts : Quorvel::Events::IQvEventListener<Quorvel::Events::QvHitTextEvent> {
    HeardHitTexts() { Quorvel::Events::QvEventStartListening<Quorvel::Events::QvHitTextEvent>(this); }
    ~HeardHitTexts() override { Quorvel::Events::QvEventStopListening<Quorvel::Events::QvHitTextEvent>(this); }
    HeardHitTexts(const HeardHitTexts&) = delete;
    HeardHitTexts& operator=(const HeardHitTexts&) = delete;
    void OnQvEvent(Quorvel::Events::QvHitTextEvent e) override { texts.push_back(e.Text); }
    int Count(const std::string& text) const { return static_cast<int>(std::count(texts.begin(), texts.end(), text)); }
    std::vector<std::string> texts;
};

/// The text a hit of `damage` shows.
inline std::string HitText(float damage) { return "-" + std::to_string(static_cast<int>(damage)); }

/// Gives the tests the process-wide home screen memory back.
class HomeScreenReset : public Quorvel::Flow::QvLevelManager {
public:
    static void Reset() { ResetHomeScreen(); }
};

class SampleLevelTest : public ::testing::Test {
protected:
    SampleLevelTest() {
        platform::Screen::SetSize(540, 960);
        engine.AddService<platform::SettingsStore>();
        engine.AddService<platform::UiSystem>();
        engine.AddService<platform::PhysicsWorld>();
        engine.AddService<platform::NavigationWorld>();
        engine.AddService<platform::TweenSystem>();
        for (int level = 1; level <= sample::kLevelCount; ++level) {
            // The game's own level scene: the flow, its screens and the play.
            engine.Scenes().Register("Level " + std::to_string(level), [level](platform::Scene& scene) {
                sample::BuildLevelScene(scene, level);
            });
        }
        HomeScreenReset::Reset();
        Quorvel::Flow::QvLevelManager::ForceHomeScreen = false;
        Quorvel::Flow::QvLevelManager::ForceOpenCharacterSelection = false;
    }

    /// Loads "Level <number>" and plays it from its home screen.
    sample::LevelPlay& Load(int number) {
        Open(number);
        return PlayFromHome();
    }
    /// Steps the opened level past its home screen (its play button pressed) and the versus
    /// screen until the play has begun and nothing covers the screen.
    sample::LevelPlay& PlayFromHome() {
        StepUntil([this] { return PressPlay() || play->HasBegun(); }, 10.0f);
        StepUntil([this] { return play->HasBegun() && !Covered(); }, 10.0f);
        EXPECT_TRUE(play->HasBegun()) << "the level manager never reached Progress";
        EXPECT_FALSE(Covered()) << "the screen is still covered";
        return *play;
    }

    /// Loads "Level <number>" and takes its level manager and play; nothing is stepped.
    void Open(int number) {
        engine.Scenes().LoadScene("Level " + std::to_string(number));
        levels = Quorvel::Flow::QvLevelManager::Instance();
        play = engine.FindObjectOfType<sample::LevelPlay>();
        ASSERT_TRUE(levels && play);
    }

    /// Whether a loading panel or the fade still covers the screen (and takes every tap).
    bool Covered() const {
        for (std::string_view name : sample::kCoverNames)
            if (platform::GameObject* cover = engine.FindObjectByName(name); cover && cover->IsActiveInHierarchy()) return true;
        return false;
    }

    /// Presses the home screen's play button if the level waits for it; whether it did.
    bool PressPlay() {
        if (!levels || levels->LevelState() != Quorvel::Events::QvLevelState::Load ||
            Quorvel::Flow::QvLevelManager::HomeScreenShown())
            return false;
        platform::GameObject* button = engine.FindObjectByName("PlayButton");
        if (!button || !button->IsActiveInHierarchy()) return false;
        return button->GetComponent<platform::Button>()->Click();
    }

    /// Steps whole frames until `done` holds or `seconds` of game time have passed; whether it held.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (done()) return true;
            engine.Step(kFrame);
        }
        return done();
    }
    void StepSeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) engine.Step(kFrame);
    }

    // A finger on the screen, in pixels from the top left, one frame per event.
    void Tap(glm::vec2 at) {
        input.QueuePointerDown(at);
        engine.Step(kFrame);
        input.QueuePointerUp(at);
        engine.Step(kFrame);
    }
    /// Press at `from`, move to `to` over `frames` frames, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 10) {
        input.QueuePointerDown(from);
        engine.Step(kFrame);
        for (int i = 1; i <= frames; ++i) {
            input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            engine.Step(kFrame);
        }
        input.QueuePointerUp(to);
        engine.Step(kFrame);
    }
    /// Where the main camera shows `world`, in pixels.
    static glm::vec2 OnScreen(const glm::vec3& world) {
        const glm::vec3 p = platform::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// The middle of a target's body on screen.
    static glm::vec2 OnScreen(const sample::Target& target) { return OnScreen(target.aim->GetHittablePoint()); }

    platform::Engine engine;
    platform::InputService& input = engine.AddService<platform::InputService>();
    platform::Ref<Quorvel::Flow::QvLevelManager> levels;
    platform::Ref<sample::LevelPlay> play;
};

}  // namespace sample_testing
