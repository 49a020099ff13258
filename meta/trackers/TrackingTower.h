#pragma once
// Which towers a destroy or merge objective counts.

#include "battlefield/TowerType.h"

#include <cstdint>

namespace tarnhold {

enum class TrackingTower : std::int32_t { AgentTower = 0, DragonTower = 1, Both = 2 };

/// AgentTower counts agent towers, DragonTower dino towers, Both every tower.
constexpr bool Counts(TrackingTower tracking, TowerType type) {
    switch (tracking) {
        case TrackingTower::AgentTower: return type == TowerType::AgentTower;
        case TrackingTower::DragonTower: return type == TowerType::DinoTower;
        case TrackingTower::Both: return true;
    }
    return false;
}

}  // namespace tarnhold
