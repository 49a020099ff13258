#pragma once
// Every template the scenes and definitions name, registered on the engine's template registry.
//
//   AgentTower1..6, DinoTower1..6   towers (the definitions name them; both sides share them, the
//                                   tile turns, recolours and untags enemy ones)
//   Soldier, Archer, Dino           units
//   Arrow                           the archer's homing arrow
//   RedBuildingExplosion, BlueBuildingExplosion, MergeParticle
//   HealthBar                       a tower's floating health bar (on the floating canvas)
//   RewardHolder                    a floating "+coins" label of the reward pool

#include "battlefield/TowerType.h"
#include "units/UnitTemplates.h"

#include <string>

namespace platform {
class Engine;
}

namespace tarnhold::content {

/// Physics layers of the battlefield. Player towers and units are found by enemy units through
/// their target mask, and the other way round; nothing else uses these layers.
inline constexpr int kPlayerTowerLayer = 8;
inline constexpr int kPlayerUnitLayer = 9;
inline constexpr int kEnemyTowerLayer = 10;
inline constexpr int kEnemyUnitLayer = 11;

/// Height of a tower's object above its tile (the towers' offset); models stand this far below it.
/// Units reckon their reach to a tower with it.
inline constexpr float kTowerHeight = kTowerOriginHeight;

std::string TowerTemplateName(TowerType kind, int level);

inline constexpr const char* kSoldierTemplate = "Soldier";
inline constexpr const char* kArcherTemplate = "Archer";
inline constexpr const char* kDinoTemplate = "Dino";
inline constexpr const char* kArrowTemplate = "Arrow";
inline constexpr const char* kRedExplosionTemplate = "RedBuildingExplosion";
inline constexpr const char* kBlueExplosionTemplate = "BlueBuildingExplosion";
inline constexpr const char* kMergeParticleTemplate = "MergeParticle";
inline constexpr const char* kHealthBarTemplate = "HealthBar";
inline constexpr const char* kRewardHolderTemplate = "RewardHolder";

/// Levels of tower templates per kind.
inline constexpr int kTowerTemplateLevels = 6;

void RegisterTemplates(platform::Engine& engine);

}  // namespace tarnhold::content
