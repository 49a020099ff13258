#pragma once
// PlayerBase: the player's side. Its tile records are the stored layout (TileSavingSystem); it
// carries out tower purchases.
//
// Lifecycle: Start makes the base and its tiles the player's. OnEnable subscribes the four
// purchase handlers to OnAddAgentTowerButton, OnAddAgentTowerButtonRewarded, OnAddDinoTowerButton
// and OnAddDinoTowerButtonRewarded, and ActivateTiles / DeactivateTiles to OnTilesActivation /
// OnTilesDeactivation; OnDisable removes the six.

#include "battlefield/Base.h"
#include "battlefield/IBase.h"

namespace tarnhold {

class PlayerBase final : public Base, public IBase {
public:
    platform::Ref<TileSavingSystem> tileSavingSystem;

    std::optional<TileInfo> GetTileData(int tileId) override;
    void UpdateData(const TileInfo& tileInfo) override;

    /// The first-run layout: a level-1 dino tower on tile 2.
    void SaveDefaultData();
    /// Marks every stored tile empty. No game logic calls it.
    void ResetPlayerBase();
    /// Puts the tower `tInfo` describes on tile `tInfo.tileId`. No game logic calls it.
    void AddAgentTower(const TileInfo& tInfo);

    // --- Purchases (hub handlers) ---
    /// Paid: on the first free tile (tutorial stage 1: tile 3, stage 2: tile 4), charges
    /// AddATowerCost and raises it by CurrentLevelNumber x 150.
    void AddAgentTower();
    /// Free: on the first free tile; prices unchanged.
    void AddAgentTowerRewarded();
    /// Paid dino tower (tutorial stage 1: tile 4, stage 2: tile 3), charges AddDTowerCost.
    void AddDinoTower();
    void AddDinoTowerRewarded();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Purchase(TowerType type, bool paid);
    Tile* TutorialTile(TowerType type) const;
};

}  // namespace tarnhold
