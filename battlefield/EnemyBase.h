#pragma once
// EnemyBase: the enemy's side. Its tile records are the current level's layout, handed over by
// the level loader; without one it has no record for any tile. Enemy tiles are never shown.

#include "battlefield/Base.h"
#include "battlefield/IBase.h"

#include <optional>
#include <span>
#include <vector>

namespace tarnhold {

class LevelCreationHelper;

class EnemyBase final : public Base, public IBase {
public:
    /// The level-authoring markers below the base.
    std::vector<platform::Ref<LevelCreationHelper>> helpers;

    /// The level's layout becomes the base's records. The base keeps its own copy, so the level
    /// definition is never changed by what the base writes.
    void AssignTilesData(std::span<const TileInfo> tileData);
    /// The records, or nullopt before a level was loaded.
    const std::optional<std::vector<TileInfo>>& TilesData() const { return _tilesData; }

    std::optional<TileInfo> GetTileData(int tileId) override;
    /// Replaces the first record of the same tileId, or appends; nothing without a layout.
    void UpdateData(const TileInfo& tileInfo) override;
    /// 15 records with every field zero. No game logic calls it.
    void ResetTilesData();
    /// Puts the tower `tInfo` describes on tile `tInfo.tileId`. No game logic calls it.
    void AddAgentTower(const TileInfo& tInfo);

    // --- Authoring ---
    /// helpers = every LevelCreationHelper below the base (the markers hide themselves, so
    /// inactive ones count too).
    void AssignHelpers();
    /// Each marker in turn shows its texture.
    void ApplyHelperTextures();

    void Start() override;

private:
    std::optional<std::vector<TileInfo>> _tilesData;
};

}  // namespace tarnhold
