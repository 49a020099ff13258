#pragma once
// The smallest battlefield the unit tests need: a hub, a controller, a player base and an enemy
// base, a flat ground baked for navigation, physics, animation, and unit, arrow, explosion and
// health bar templates. Towers are placed by hand at given points, with definitions owned here.
//
// Layers: player towers 8, player units 9, enemy towers 10, enemy units 11.

#include "battlefield/Base.h"
#include "battlefield/Tower.h"
#include "battlefield/TowerData.h"
#include "framework/events/AgentEvent.h"
#include "framework/events/IQvEventListener.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/SettingsStore.h"
#include "units/Agent.h"
#include "ui/RewardInfoSpawner.h"
#include "units/UnitTemplates.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace tarnhold::testing {

inline constexpr int kPlayerTowerLayer = 8;
inline constexpr int kPlayerUnitLayer = 9;
inline constexpr int kEnemyTowerLayer = 10;
inline constexpr int kEnemyUnitLayer = 11;
inline constexpr std::uint32_t kPlayerTargets = (1u << kEnemyTowerLayer) | (1u << kEnemyUnitLayer);
inline constexpr std::uint32_t kEnemyTargets = (1u << kPlayerTowerLayer) | (1u << kPlayerUnitLayer);

inline constexpr float kFrame = 1.0f / 60.0f;

/// Every AgentEvent delivered on the framework bus while it exists.
struct AgentEventLog : Quorvel::Events::IQvEventListener<Quorvel::Events::AgentEvent> {
    AgentEventLog() { Quorvel::Events::QvEventStartListening<Quorvel::Events::AgentEvent>(this); }
    ~AgentEventLog() override { Quorvel::Events::QvEventStopListening<Quorvel::Events::AgentEvent>(this); }
    void OnQvEvent(Quorvel::Events::AgentEvent e) override { events.push_back(e); }
    std::vector<Quorvel::Events::AgentEvent> events;
};

class UnitsTest : public ::testing::Test {
protected:
    UnitsTest();
    ~UnitsTest() override;

    /// A tower definition of the side, spawning `unitTemplate` ("Soldier" or "Archer").
    TowerData Data(bool enemy, const std::string& unitTemplate = "Soldier") const;
    /// A definition of the side whose towers never spawn.
    TowerData QuietData(bool enemy) const {
        TowerData data = Data(enemy);
        data.maxAgentsAtATime = 0;
        return data;
    }
    /// A tower of the side standing at `position`, counted for its side, its spawn point `spawnAhead`
    /// metres toward the other side.
    Tower& AddTower(bool enemy, const glm::vec3& position, const TowerData& data, float spawnAhead = 2.0f);
    /// A unit from a template standing at `position` on the side's layers, not yet searching.
    Agent& AddStandingUnit(bool enemy, const glm::vec3& position, int health, const std::string& unitTemplate = "Soldier");

    void Frame(int frames = 1) { engine.StepFrames(frames, kFrame); }
    void Seconds(float seconds) { engine.StepSeconds(seconds, kFrame); }
    /// Steps frames until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool StepUntil(F&& done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    std::vector<Agent*> Units() const { return platform::FindObjectsOfType<Agent>(); }
    std::vector<Agent*> UnitsOf(bool enemy) const;

    platform::Engine engine;
    platform::SettingsStore& store;
    platform::PhysicsWorld& physics;
    platform::NavigationWorld& navigation;
    GameplayEvents* hub = nullptr;
    GameManager* gm = nullptr;
    RewardInfoSpawner* rewards = nullptr;
    Base* playerBase = nullptr;
    Base* enemyBase = nullptr;
    std::deque<TowerSo> definitions;
    /// Explosions created, by template.
    int redExplosions = 0;
    int blueExplosions = 0;
    /// Arrows created.
    int arrows = 0;
};

}  // namespace tarnhold::testing
