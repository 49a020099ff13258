#pragma once
// The two kinds of tower, stored as a 32-bit integer (in definitions, tile records and the layout).

#include <cstdint>

namespace tarnhold {

enum class TowerType : std::int32_t {
    AgentTower = 0,
    DinoTower = 1,
};

/// True for the two kinds the game knows; stored data may hold anything.
constexpr bool IsKnownTowerType(TowerType type) {
    return type == TowerType::AgentTower || type == TowerType::DinoTower;
}

}  // namespace tarnhold
