// The tower catalogues of the game controller: which definition or template belongs to a kind and
// level, and whether merging can still go higher.

#include "battlefield/TowerData.h"
#include "game/GameManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace tarnhold {

namespace {

using Catalogue = std::vector<const TowerSo*>;

const Catalogue& ByKind(TowerType towerType, const Catalogue& agents, const Catalogue& dinos) {
    switch (towerType) {
        case TowerType::AgentTower: return agents;
        case TowerType::DinoTower: return dinos;
    }
    throw std::out_of_range(fmt::format("towerType is out of range: {} (AgentTower 0 or DinoTower 1 expected)",
                                        static_cast<std::int32_t>(towerType)));
}

const TowerSo* FindLevel(const Catalogue& catalogue, int towerId) {
    for (const TowerSo* so : catalogue)
        if (so && so->towerData.towerId == towerId) return so;
    return nullptr;
}

platform::Template TemplateOf(const TowerSo* so) { return so ? so->towerData.towerTemplate : platform::Template{}; }

}  // namespace

const TowerSo* GameManager::GetTowerSo(int towerId, TowerType towerType) const {
    return FindLevel(ByKind(towerType, agentTowersData, dinoTowersData), towerId);
}

const TowerSo* GameManager::GetEnemyTowerSo(int towerId, TowerType towerType) const {
    return FindLevel(ByKind(towerType, enemyAgentTowersData, enemyDinoTowersData), towerId);
}

platform::Template GameManager::GetTower(int towerId, TowerType towerType) const {
    return TemplateOf(GetTowerSo(towerId, towerType));
}

platform::Template GameManager::GetEnemyTower(int towerId, TowerType towerType) const {
    return TemplateOf(GetEnemyTowerSo(towerId, towerType));
}

bool GameManager::IsBiggerTowerAvailable(int comparativeId, TowerType towerType) const {
    for (const TowerSo* so : ByKind(towerType, agentTowersData, dinoTowersData))
        if (so && so->towerData.towerId > comparativeId) return true;
    return false;
}

}  // namespace tarnhold
