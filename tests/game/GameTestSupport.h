#pragma once
// Small scenes for the game-spine tests: an engine with an in-memory settings store, a hub, and a
// recorder that writes down every hub notification in the order it was raised.

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SettingsStore.h"
#include "support/HubRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnhold::testing {

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        engine.AddService<platform::SettingsStore>();
        GameManager::InLevelCash = 0;
    }

    /// A hub on its own object, awake and enabled.
    GameplayEvents& MakeHub(const std::string& name = "GameplayEvents") {
        return platform::GameObject::Create(name).AddComponent<GameplayEvents>();
    }

    platform::Engine engine;
};

}  // namespace tarnhold::testing
