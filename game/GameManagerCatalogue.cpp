// The tower catalogues of the game controller (which definition or template belongs to a kind and
// level, and whether merging can still go higher) and the purchase buttons' checks.

#include "battlefield/PlayerBase.h"
#include "battlefield/TowerData.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace tarnhold {

namespace {

using Catalogue = std::vector<const TowerSo*>;

// Returns one of its two arguments by reference, without a copy, so callers must pass catalogues
// that outlive the result, as the controller's members do.
const Catalogue& ByKind(TowerType towerType, const Catalogue& agents, const Catalogue& dinos) {
    switch (towerType) {
        case TowerType::AgentTower: return agents;
        case TowerType::DinoTower: return dinos;
    }
    // Reached by a value that no case names, such as a number cast to the enum. Leaving out a
    // default label lets the compiler warn when a new kind has no case.
    throw std::out_of_range(fmt::format("towerType is out of range: {} (AgentTower 0 or DinoTower 1 expected)",
                                        static_cast<std::int32_t>(towerType)));
}

// Catalogue order settles duplicates: with levels 1, 2, 2, asking for 2 returns the earlier entry.
// Null slots are skipped, and an empty catalogue gives nullptr.
const TowerSo* FindLevel(const Catalogue& catalogue, int towerId) {
    for (const TowerSo* so : catalogue)
        if (so && so->towerData.towerId == towerId) return so;
    return nullptr;
}

// Turns a missing definition into an unset template, so GetTower and GetEnemyTower need no null
// test of their own.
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

// Looks for any higher level, not the next one: with levels 1, 2 and 4, an id of 2 gives true
// although there is no 3, and 4 gives false.
bool GameManager::IsBiggerTowerAvailable(int comparativeId, TowerType towerType) const {
    for (const TowerSo* so : ByKind(towerType, agentTowersData, dinoTowersData))
        if (so && so->towerData.towerId > comparativeId) return true;
    return false;
}

// --- Purchase button checks ---

namespace {

/// The notifications of one tower kind's purchase buttons.
struct ButtonSignals {
    void (GameplayEvents::*enable)() const;
    void (GameplayEvents::*disable)() const;
    void (GameplayEvents::*interactable)() const;
    void (GameplayEvents::*nonInteractable)() const;
    void (GameplayEvents::*enableRewarded)() const;
    void (GameplayEvents::*disableRewarded)() const;
};

// Filled by position in the order of the struct. All six members share one type, so two swapped
// entries would still compile and raise the wrong notification.
constexpr ButtonSignals kAgentButtons{
    &GameplayEvents::EnableAddATowerButton,           &GameplayEvents::DisableAddATowerButton,
    &GameplayEvents::EnableAddATowerButtonInteraction, &GameplayEvents::DisableAddATowerButtonInteraction,
    &GameplayEvents::EnableAgentTowerButtonRewarded,  &GameplayEvents::DisableAgentTowerButtonRewarded,
};

constexpr ButtonSignals kDinoButtons{
    &GameplayEvents::EnableAddDTowerButton,           &GameplayEvents::DisableAddDTowerButton,
    &GameplayEvents::EnableAddDTowerButtonInteraction, &GameplayEvents::DisableAddDTowerButtonInteraction,
    &GameplayEvents::EnableDinoTowerButtonRewarded,   &GameplayEvents::DisableDinoTowerButtonRewarded,
};

// Tile and purse are judged separately. With a free tile, a purse of 10, a price of 25 and two
// wins, it raises enable, enableRewarded and nonInteractable in that order.
void CheckButtons(const GameplayEvents& hub, const ButtonSignals& buttons, bool freeTile, int price) {
    if (freeTile) {
        (hub.*buttons.enable)();
    } else {
        (hub.*buttons.disableRewarded)();
        (hub.*buttons.disable)();
    }
    // A purse of exactly the price counts as covered. Both kinds offer their rewarded button from
    // the same count of wins.
    if (GameManager::StorageCash() < price) {
        // The rewarded offer needs a count of at least 2; at 0 or 1 no rewarded notification is
        // raised here.
        if (GameManager::ShowAddAgentButton() > 1) (hub.*buttons.enableRewarded)();
        (hub.*buttons.nonInteractable)();
    } else {
        (hub.*buttons.disableRewarded)();
        (hub.*buttons.interactable)();
    }
    // Must stay last: a short purse may just have switched the rewarded button on, and without a
    // free tile that has to be taken back.
    if (!freeTile) (hub.*buttons.disableRewarded)();
}

}  // namespace

// The player base takes precedence over the link. An empty result means nobody could be asked,
// which callers must keep apart from false, a full base.
std::optional<bool> GameManager::HasFreePlayerTile() const {
    if (const tarnhold::PlayerBase* base = playerBase.Get()) return base->FindEmptyTile() != nullptr;
    if (links.hasEmptyTile) return links.hasEmptyTile();
    return std::nullopt;
}

void GameManager::CheckAddATowerButton() {
    platform::Ref<GameplayEvents> hub = GameplayEvents::Instance();
    const std::optional<bool> freeTile = HasFreePlayerTile();
    if (!hub || !freeTile) {
        // When both the hub and the tile answer are missing, the message names only the hub.
        platform::Log::Error("GameManager: no {}; the agent purchase button was not checked",
                             hub ? "playerBase" : "GameplayEvents hub");
        return;
    }
    CheckButtons(*hub, kAgentButtons, *freeTile, AddATowerCost());
}

// Differs from the agent check in its signals and price; tiles, purse and win count are shared.
void GameManager::CheckAddDTowerButton() {
    platform::Ref<GameplayEvents> hub = GameplayEvents::Instance();
    const std::optional<bool> freeTile = HasFreePlayerTile();
    if (!hub || !freeTile) {
        platform::Log::Error("GameManager: no {}; the dino purchase button was not checked",
                             hub ? "playerBase" : "GameplayEvents hub");
        return;
    }
    CheckButtons(*hub, kDinoButtons, *freeTile, AddDTowerCost());
}

}  // namespace tarnhold
