#pragma once
// The framework flow's tests: a real engine with an in-memory store, level scenes "Level 1" to
// "Level 20" and a "Loading" scene registered, stepped in exact 1/60 s frames.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvEventManager.h"
#include "framework/events/QvLevelStateEvent.h"
#include "kit/KitTestSupport.h"
#include "kit/flow/QvLevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quorvel::FlowTests {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kLevelScenes = 20;

/// Every record of type T the bus carries while it exists, in order, with the game time of each.
template <class T>
class BusRecorder : public Events::IQvEventListener<T> {
public:
    BusRecorder() { Events::QvEventStartListening<T>(this); }
    ~BusRecorder() override { Events::QvEventStopListening<T>(this); }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;
    void OnQvEvent(T e) override {
        seen.push_back(e);
        at.push_back(platform::Time::GameTime());
    }
    std::vector<T> seen;
    std::vector<float> at;
};

/// The level states the bus carried.
class StateRecorder : public BusRecorder<Events::QvLevelStateEvent> {
public:
    std::vector<Events::QvLevelState> States() const {
        std::vector<Events::QvLevelState> states;
        for (const Events::QvLevelStateEvent& e : seen) states.push_back(e.State);
        return states;
    }
    void Clear() {
        seen.clear();
        at.clear();
    }
};

/// Gives the tests the process-wide home screen memory back.
class HomeScreenReset : public Flow::QvLevelManager {
public:
    static void Reset() { ResetHomeScreen(); }
};

class FlowTest : public ::testing::Test {
protected:
    FlowTest() {
        engine.AddService<platform::SettingsStore>();
        for (int level = 1; level <= kLevelScenes; ++level) {
            const std::string name = "Level " + std::to_string(level);
            engine.Scenes().Register(name, [this, name](platform::Scene&) {
                platform::GameObject::Create(name + " content");
                if (auto found = levelContent.find(name); found != levelContent.end()) found->second();
            });
        }
        engine.Scenes().Register("Loading", [this](platform::Scene&) {
            if (loadingContent) loadingContent();
        });
        HomeScreenReset::Reset();
        Flow::QvLevelManager::ForceHomeScreen = false;
        Flow::QvLevelManager::ForceOpenCharacterSelection = false;
    }

    std::string ActiveScene() { return engine.Scenes().GetActiveScene().GetName(); }
    /// Steps frames until `done` holds, at most `seconds` of game time; true when it did.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int frames = static_cast<int>(seconds / kFrame); frames > 0; --frames) {
            if (done()) return true;
            engine.Step(kFrame);
        }
        return done();
    }

    platform::Engine engine;
    /// What a level scene holds besides its marker object, by scene name.
    std::map<std::string, std::function<void()>> levelContent;
    std::function<void()> loadingContent;
};

}  // namespace Quorvel::FlowTests
