/*
 * The fixture builds a fresh engine for each test, adds the services first and then registers the
 * game on it. Tests reach the result through the engine, or by object name with Find and Click.
 */
#pragma once
// A headless engine with every service the game runs, and the game's content registered.

#include "content/Content.h"
#include "game/GameManager.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tarnhold::content::testing {

class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        engine.AddService<platform::SettingsStore>();
        engine.AddService<platform::InputService>();
        engine.AddService<platform::PhysicsWorld>();
        engine.AddService<platform::NavigationWorld>();
        engine.AddService<platform::AnimationSystem>();
        engine.AddService<platform::TweenSystem>();
        engine.AddService<platform::UiSystem>();
        engine.AddService<platform::RenderSystem>();
        engine.AddService<platform::AudioSystem>();
        // The cash counter is static and outlives the engine, so it is cleared here to keep one
        // test's earnings out of the next.
        GameManager::InLevelCash = 0;
        RegisterGame(engine);
    }

    // Gives null when no object has the name, which Click relies on.
    platform::GameObject* Find(std::string_view name) const { return engine.FindObjectByName(name); }

    /// Clicks the named control as a press would: only when it is shown and interactable.
    bool Click(std::string_view name) {
        platform::GameObject* object = Find(name);
        if (!object) return false;
        auto* button = object->GetComponent<platform::Button>();
        // Evaluated left to right: a missing Button or an inactive parent gives false before Click
        // runs, and otherwise Click's own result is returned.
        return button && object->IsActiveInHierarchy() && button->Click();
    }

    platform::Engine engine;
};

}  // namespace tarnhold::content::testing
