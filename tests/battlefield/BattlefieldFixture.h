#pragma once
// The smallest battlefield the battlefield tests need: a hub, a controller with tower catalogues,
// a player base of five tiles in a row and an enemy base of three, a floating canvas, a camera
// looking straight down, physics and scripted pointer input. Templates are registered here:
// agent towers of levels 1 to 3, dino towers of levels 1 and 2, a health bar and a bare unit.

#include "battlefield/EnemyBase.h"
#include "battlefield/Grabber.h"
#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "battlefield/TileSavingSystem.h"
#include "battlefield/Tower.h"
#include "battlefield/TowerData.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "units/Agent.h"
#include "units/FloatingHealth.h"
#include "support/HubRecorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace tarnhold::testing {

class Battlefield : public ::testing::Test {
protected:
    static constexpr int kPlayerTiles = 5;
    static constexpr int kEnemyTiles = 3;

    Battlefield();
    ~Battlefield() override;

    /// Runs the controller's start-up (first frame); on a fresh store it stores the first-run layout.
    void StartGame();
    /// What the level loader does with the battlefield at every load: clear the previous towers,
    /// reset the counts and rebuild every tile from its record.
    void LoadLevel();
    void Frame(int frames = 1) { engine.StepFrames(frames, 1.0f / 60.0f); }

    Tile& PlayerTile(int id);
    Tile& EnemyTile(int id);
    /// The tower standing on the tile, or nullptr.
    Tower* TowerOn(Tile& tile);
    /// Every Tower alive in the scene.
    std::vector<Tower*> Towers() const { return platform::FindObjectsOfType<Tower>(); }
    std::vector<TileInfo> StoredLayout() const { return saving->GetData(); }
    std::optional<TileInfo> Stored(int tileId) const { return saving->GetData(tileId); }

    /// Screen point (pixels) of a world position through the test camera.
    glm::vec2 ScreenOf(const glm::vec3& world) const;
    glm::vec2 ScreenOf(Tile& tile) const { return ScreenOf(tile.GetTransform().GetPosition()); }
    /// Press on `from`, carry over each point in turn, release over the last one, through the
    /// scripted pointer and whole frames.
    void Drag(glm::vec2 from, const std::vector<glm::vec2>& path);

    /// A definition owned by the fixture (stable address).
    const TowerSo* Definition(TowerType type, int level, const std::string& templateName);

    platform::Engine engine;
    platform::SettingsStore& store;
    platform::PhysicsWorld& physics;
    platform::InputService& input;
    GameplayEvents* hub = nullptr;
    GameManager* gm = nullptr;
    PlayerBase* playerBase = nullptr;
    EnemyBase* enemyBase = nullptr;
    TileSavingSystem* saving = nullptr;
    Grabber* grabber = nullptr;
    platform::Camera* camera = nullptr;
    platform::MaterialPtr red = platform::MakeMaterial("Red", {1, 0, 0, 1});
    platform::MaterialPtr blue = platform::MakeMaterial("Blue", {0, 0, 1, 1});
    std::deque<TowerSo> definitions;
    int explosions = 0;
    int mergeEffects = 0;
};

}  // namespace tarnhold::testing
