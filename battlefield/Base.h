#pragma once
// Base: one side of the battlefield, made of tiles. PlayerBase and EnemyBase add where the tile
// records come from (IBase).

#include "battlefield/TileSavingSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace tarnhold {

class IBase;
class Tile;

class Base : public platform::Component {
public:
    /// The base's tiles in scene order; this order decides which free tile is found first.
    std::vector<platform::Ref<Tile>> tiles;
    bool IsEnemyBase = false;

    /// Turn the renderer of every tile on / off, in array order.
    void ActivateTiles();
    void DeactivateTiles();
    /// The first tile in `tiles` with no tower standing on it, or nullptr.
    Tile* FindEmptyTile() const;
    /// The first tile in `tiles` whose id is `id`, or nullptr.
    Tile* FindTileWithId(int id) const;
    void SetTiles(bool enemyTiles);
    void SetPlayerBase();
    /// Enemy tiles are never shown.
    void SetEnemyBase();

    // --- Authoring: used while a scene is built, never by game logic ---
    /// `tiles` = every Tile below the base, in hierarchy order (inactive ones too).
    void AssignTiles();
    /// Numbers every Tile below the base 1, 2, 3, ... in hierarchy order.
    void AssignTileIds();
    /// Marks the own record of every Tile below the base empty.
    void EmptyAllTiles();

protected:
    /// Replaces whatever stands on tile `tInfo.tileId` by the tower `tInfo` names, writing the
    /// record through `data`. Logs "No Tile Found With Id: <id>" when the base has no such tile.
    void PlaceTower(IBase& data, const TileInfo& tInfo);
};

}  // namespace tarnhold
