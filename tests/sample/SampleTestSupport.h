#pragma once
// The sample's tests: a real engine with the services a level needs (Bullet, Recast, pointer
// input, the interface, tweens, an in-memory store), the level scenes "Level 1" to "Level 3" built
// by the sample's own builder behind a framework level manager, stepped in exact 1/60 s frames.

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
            engine.Scenes().Register("Level " + std::to_string(level), [this, level](platform::Scene&) {
                // The game's level scenes put the flow around the play; the play needs only its manager.
                auto& manager = platform::GameObject::Create("LevelManager").AddComponent<Quorvel::Flow::QvLevelManager>();
                manager.directGameplay = true;
                levels = manager;
                play = sample::BuildLevel(level);
            });
        }
        HomeScreenReset::Reset();
        Quorvel::Flow::QvLevelManager::ForceHomeScreen = false;
        Quorvel::Flow::QvLevelManager::ForceOpenCharacterSelection = false;
    }

    /// Loads "Level <number>" and steps until its play has begun.
    sample::LevelPlay& Load(int number) {
        engine.Scenes().LoadScene("Level " + std::to_string(number));
        StepUntil([this] { return play->HasBegun(); }, 10.0f);
        EXPECT_TRUE(play->HasBegun()) << "the level manager never reached Progress";
        return *play;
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
