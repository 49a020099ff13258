/*
 * Drives one side's tiles through a list of references, skipping any that resolve to nothing.
 * Lookups return the first match in list order, while the authoring methods walk the hierarchy, so
 * tiles added below the base stay unknown to lookups until the list is refilled. Placing a tower
 * joins the two sides: the tile is found by id and the IBase takes the record.
 */
#include "battlefield/Base.h"

#include "battlefield/IBase.h"
#include "battlefield/Tile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace tarnhold {

void Base::ActivateTiles() {
    for (const platform::Ref<Tile>& tile : tiles)
        if (Tile* t = tile.Get()) t->ActivateTile();
}

void Base::DeactivateTiles() {
    for (const platform::Ref<Tile>& tile : tiles)
        if (Tile* t = tile.Get()) t->DeactivateTile();
}

Tile* Base::FindEmptyTile() const {
    for (const platform::Ref<Tile>& tile : tiles)
        if (Tile* t = tile.Get(); t && t->IsEmpty()) return t;
    return nullptr;
}

Tile* Base::FindTileWithId(int id) const {
    for (const platform::Ref<Tile>& tile : tiles)
        if (Tile* t = tile.Get(); t && t->GetId() == id) return t;
    return nullptr;
}

void Base::SetTiles(bool enemyTiles) {
    for (const platform::Ref<Tile>& tile : tiles)
        if (Tile* t = tile.Get()) t->SetIsEnemyTile(enemyTiles);
}

void Base::SetPlayerBase() {
    SetTiles(false);
    IsEnemyBase = false;
}

void Base::SetEnemyBase() {
    SetTiles(true);
    IsEnemyBase = true;
    DeactivateTiles();
}

void Base::AssignTiles() {
    tiles.clear();
    for (Tile* tile : GetGameObject().GetComponentsInChildren<Tile>(true)) tiles.emplace_back(tile);
}

// Ids follow position, so reordering tiles and renumbering makes a record stored under an id refer
// to another tile.
void Base::AssignTileIds() {
    int id = 1;
    for (Tile* tile : GetGameObject().GetComponentsInChildren<Tile>(true)) tile->SetId(id++);
}

void Base::EmptyAllTiles() {
    for (Tile* tile : GetGameObject().GetComponentsInChildren<Tile>(true)) tile->SetIsEmpty(true);
}

void Base::PlaceTower(IBase& data, const TileInfo& tInfo) {
    Tile* tile = FindTileWithId(tInfo.tileId);
    if (!tile) {
        platform::Log::Warning("No Tile Found With Id: {}", tInfo.tileId);
        return;
    }
    // The old tower is detached as well as destroyed, so the tile keeps no pointer to it when InIt
    // runs.
    if (platform::GameObject* standing = tile->GetContainerObject()) {
        platform::Destroy(*standing);
        tile->SetContainerObject(nullptr);
        tile->SetIsEmpty(true);
    }
    // The record goes in before InIt, so anything InIt reads through the base is already the new
    // tower's.
    data.UpdateData(tInfo);
    tile->InIt();
}

}  // namespace tarnhold
