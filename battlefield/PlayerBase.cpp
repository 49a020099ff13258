#include "battlefield/PlayerBase.h"

#include "battlefield/Tile.h"
#include "game/GameManager.h"
#include "framework/utilities/SaturatingMath.h"
#include "game/GameplayEvents.h"
#include "platform/log/Log.h"

namespace tarnhold {

using Quorvel::Utilities::SaturatingAdd;
using Quorvel::Utilities::SaturatingMul;

namespace {

using Handler = Notification<>::Handler;
using Purchase = void (PlayerBase::*)();

// The overloads taking a record are not handlers; name the plain ones.
constexpr Purchase kAddAgentTower = &PlayerBase::AddAgentTower;
constexpr Purchase kAddDinoTower = &PlayerBase::AddDinoTower;

}  // namespace

std::optional<TileInfo> PlayerBase::GetTileData(int tileId) {
    if (TileSavingSystem* saving = tileSavingSystem.Get()) return saving->GetData(tileId);
    platform::Log::Error("{}: no tileSavingSystem set; tile {} has no stored record", Describe(), tileId);
    return std::nullopt;
}

void PlayerBase::UpdateData(const TileInfo& tileInfo) {
    if (TileSavingSystem* saving = tileSavingSystem.Get()) {
        saving->SaveData(tileInfo);
        return;
    }
    platform::Log::Error("{}: no tileSavingSystem set; the record of tile {} was not stored", Describe(),
                         tileInfo.tileId);
}

void PlayerBase::SaveDefaultData() { UpdateData(TileInfo(2, false, TowerType::DinoTower, 1)); }

void PlayerBase::ResetPlayerBase() {
    if (TileSavingSystem* saving = tileSavingSystem.Get()) {
        saving->ResetTilesData();
    } else {
        platform::Log::Error("{}: no tileSavingSystem set; the stored layout was not reset", Describe());
    }
}

void PlayerBase::AddAgentTower(const TileInfo& tInfo) { PlaceTower(*this, tInfo); }

void PlayerBase::AddAgentTower() { Purchase(TowerType::AgentTower, true); }
void PlayerBase::AddAgentTowerRewarded() { Purchase(TowerType::AgentTower, false); }
void PlayerBase::AddDinoTower() { Purchase(TowerType::DinoTower, true); }
void PlayerBase::AddDinoTowerRewarded() { Purchase(TowerType::DinoTower, false); }

Tile* PlayerBase::TutorialTile(TowerType type) const {
    // The first two paid towers of the tutorial go to fixed tiles even when an earlier tile is
    // free: the agent to 3 then 4, the dino the other way round.
    // A tutorial tile that already holds a tower is passed over for the first free tile: writing
    // the new record over it would charge for a tower that never appears and leave the stored
    // layout naming a tower other than the one standing there.
    const int stage = GameManager::Tutorial();
    const bool agent = type == TowerType::AgentTower;
    Tile* tutorialTile = nullptr;
    if (stage == 1) tutorialTile = FindTileWithId(agent ? 3 : 4);
    if (stage == 2) tutorialTile = FindTileWithId(agent ? 4 : 3);
    if (tutorialTile && tutorialTile->IsEmpty()) return tutorialTile;
    return FindEmptyTile();
}

void PlayerBase::Purchase(TowerType type, bool paid) {
    Tile* tile = paid ? TutorialTile(type) : FindEmptyTile();
    if (!tile) {
        platform::Log::Info("No Empty Tile Found");
        return;
    }
    if (paid) {
        // The button's greying-out is not enough: a press can arrive while the button still shows
        // an older state, so the purse is compared with the price here as well and never goes
        // below zero.
        const bool agent = type == TowerType::AgentTower;
        const int cost = agent ? GameManager::AddATowerCost() : GameManager::AddDTowerCost();
        const int purse = GameManager::StorageCash();
        if (purse < cost) {
            platform::Log::Info("Not Enough Coins: the {} tower costs {} and the purse holds {}", agent ? "agent" : "dino",
                                cost, purse);
            return;
        }
        const int level = GameManager::CurrentLevelNumber();
        GameManager::SetStorageCash(purse - cost);
        if (agent) {
            GameManager::SetAddATowerCost(SaturatingAdd(cost, SaturatingMul(level, 150)));
        } else {
            GameManager::SetAddDTowerCost(SaturatingAdd(cost, SaturatingMul(level, 150)));
        }
    }
    UpdateData(TileInfo(tile->GetId(), false, type, 1));
    tile->InIt();

    if (GameManager::Tutorial() < 3) return;
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) {
        hub->CheckAddATowerButton();
        hub->CheckAddDTowerButton();
    }
}

void PlayerBase::Start() { SetPlayerBase(); }

void PlayerBase::OnEnable() {
    platform::Ref<GameplayEvents> hub = GameplayEvents::Instance();
    if (!hub) {
        platform::Log::Error("{}: no GameplayEvents hub exists yet; purchases and tile showing will not follow "
                             "notifications",
                             Describe());
        return;
    }
    hub->OnAddAgentTowerButton += Handler(this, kAddAgentTower);
    hub->OnAddAgentTowerButtonRewarded += Handler(this, &PlayerBase::AddAgentTowerRewarded);
    hub->OnAddDinoTowerButton += Handler(this, kAddDinoTower);
    hub->OnAddDinoTowerButtonRewarded += Handler(this, &PlayerBase::AddDinoTowerRewarded);
    hub->OnTilesActivation += Handler(this, &PlayerBase::ActivateTiles);
    hub->OnTilesDeactivation += Handler(this, &PlayerBase::DeactivateTiles);
}

void PlayerBase::OnDisable() {
    platform::Ref<GameplayEvents> hub = GameplayEvents::Instance();
    if (!hub) return;
    hub->OnAddAgentTowerButton -= Handler(this, kAddAgentTower);
    hub->OnAddAgentTowerButtonRewarded -= Handler(this, &PlayerBase::AddAgentTowerRewarded);
    hub->OnAddDinoTowerButton -= Handler(this, kAddDinoTower);
    hub->OnAddDinoTowerButtonRewarded -= Handler(this, &PlayerBase::AddDinoTowerRewarded);
    hub->OnTilesActivation -= Handler(this, &PlayerBase::ActivateTiles);
    hub->OnTilesDeactivation -= Handler(this, &PlayerBase::DeactivateTiles);
}

}  // namespace tarnhold
