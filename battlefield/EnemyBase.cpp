/*
 * Keeps the enemy's tile records in memory, in a table that is absent until it is assigned or
 * reset. PlaceTower calls back into UpdateData here, so a table has to exist before a tower is
 * added.
 */
#include "battlefield/EnemyBase.h"

#include "levels/LevelCreationHelper.h"
#include "platform/core/GameObject.h"

namespace tarnhold {

void EnemyBase::AssignTilesData(std::span<const TileInfo> tileData) {
    _tilesData.emplace(tileData.begin(), tileData.end());
}

std::optional<TileInfo> EnemyBase::GetTileData(int tileId) {
    if (!_tilesData) return std::nullopt;
    for (const TileInfo& info : *_tilesData)
        if (info.tileId == tileId) return info;
    return std::nullopt;
}

void EnemyBase::UpdateData(const TileInfo& tileInfo) {
    // Without a table the update is dropped silently, yet PlaceTower still goes on to InIt.
    if (!_tilesData) return;
    for (TileInfo& info : *_tilesData)
        if (info.tileId == tileInfo.tileId) {
            info = tileInfo;
            return;
        }
    _tilesData->push_back(tileInfo);
}

// All fifteen records are identical and share one tileId, so an update for a different id appends
// a sixteenth.
void EnemyBase::ResetTilesData() { _tilesData.emplace(15, TileInfo(0, false, TowerType::AgentTower, 0)); }

void EnemyBase::AddAgentTower(const TileInfo& tInfo) { PlaceTower(*this, tInfo); }

void EnemyBase::AssignHelpers() {
    helpers.clear();
    for (LevelCreationHelper* helper : GetGameObject().GetComponentsInChildren<LevelCreationHelper>(true))
        helpers.emplace_back(helper);
}

void EnemyBase::ApplyHelperTextures() {
    for (const platform::Ref<LevelCreationHelper>& helper : helpers)
        if (LevelCreationHelper* marker = helper.Get()) marker->ApplyTexture();
}

void EnemyBase::Start() {
    SetTiles(true);
    IsEnemyBase = true;
    DeactivateTiles();
}

}  // namespace tarnhold
