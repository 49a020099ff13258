#include "game/GameManager.h"
#include "levels/LevelManager.h"
#include "platform/log/Log.h"

#include <string_view>

namespace tarnhold {

namespace {

// The default a price falls back to when the stored one cannot be a price.
constexpr int kDefaultTowerCost = 25;

void Repaired(std::string_view key, int from, int to) {
    platform::Log::Warning("GameManager: stored \"{}\" was {}, which no game reaches; repaired to {}", key, from, to);
}

}  // namespace

void GameManager::RepairStoredProgress() {
    // A level id no level has would leave the loading panel up for good, also after a restart.
    const platform::Ref<tarnhold::LevelManager> levels = levelManager;
    const int maxLevelId = levels ? levels->MaxLevelId() : 0;
    if (const int id = CurrentLevel(); id < 1 || (maxLevelId >= 1 && id > maxLevelId)) {
        const int to = id < 1 ? 1 : maxLevelId;
        SetCurrentLevel(to);
        Repaired("CurrentLevelId", id, to);
    }
    if (const int number = CurrentLevelNumber(); number < 1) {
        SetCurrentLevelNumber(1);
        Repaired("CurrentLevelNumber", number, 1);
    }
    if (const int passed = PassedLevels(); passed < 0 || passed >= kWinsPerEnvironment) {
        const int to = passed < 0 ? 0 : passed % kWinsPerEnvironment;
        SetPassedLevels(to);
        Repaired("PassedLevelCount", passed, to);
    }
    if (const int counter = LevelCounter(); counter < 1) {
        SetLevelCounter(1);
        Repaired("LevelCounter", counter, 1);
    }
    if (const int cash = StorageCash(); cash < 0) {
        SetStorageCash(0);
        Repaired("Storage Cash", cash, 0);
    }
    if (const int cost = AddATowerCost(); cost < 0) {
        SetAddATowerCost(kDefaultTowerCost);
        Repaired("AddATowerCost", cost, kDefaultTowerCost);
    }
    if (const int cost = AddDTowerCost(); cost < 0) {
        SetAddDTowerCost(kDefaultTowerCost);
        Repaired("AddDTowerCost", cost, kDefaultTowerCost);
    }
}

}  // namespace tarnhold
