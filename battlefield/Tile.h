#pragma once
// Tile: one place of a base that holds at most one tower. On OnInItTiles it asks its base for its
// record and builds the tower the record names.
//
// Occupancy has two sides: IsEmpty() is the live answer (no tower object, or it was destroyed),
// tileInfo.isEmpty the recorded flag written to the base. Tower placement keeps both in step.
//
// Lifecycle: OnEnable subscribes InIt to OnInItTiles, OnDisable removes it.

#include "battlefield/TileSavingSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Renderer;
}  // namespace platform

namespace tarnhold {

class Base;
class IBase;

class Tile final : public platform::Component {
public:
    /// The tile's own record; its tileId is set in the scene and never changes in play.
    TileInfo tileInfo;
    /// Highlight shown under the tile while a tower is placed on it or dragged over it.
    platform::Ref<platform::GameObject> selectionObject;
    /// The base the tile belongs to; its object carries the IBase that answers for the tile.
    platform::Ref<Base> armyBase;

    /// Builds the tile's tower from its base's record; see Tile.cpp for the steps.
    void InIt();

    bool IsEmpty() const;
    /// The tower standing on the tile, or nullptr.
    platform::GameObject* GetContainerObject() const;
    void SetContainerObject(platform::GameObject* obj);

    int GetId() const { return tileInfo.tileId; }
    void SetId(int id) { tileInfo.tileId = id; }
    int GetTowerId() const { return tileInfo.towerId; }
    void SetTowerId(int towerId) { tileInfo.towerId = towerId; }
    TowerType GetTowerType() const { return tileInfo.towerType; }
    void SetTowerType(TowerType towerType) { tileInfo.towerType = towerType; }
    /// Changes only the recorded flag.
    void SetIsEmpty(bool isEmpty) { tileInfo.isEmpty = isEmpty; }
    bool IsEnemyTile() const { return _isEnemyTile; }
    void SetIsEnemyTile(bool isEnemyTile) { _isEnemyTile = isEnemyTile; }

    /// Enable / disable the tile's own renderer.
    void ActivateTile();
    void DeactivateTile();
    /// Shows the highlight; the first show plays one selection haptic, a repeated show nothing.
    void EnableSelection();
    void DisableSelection();
    /// Writes tileInfo to the base.
    void UpdateData();

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Renderer* TileRenderer();
    IBase* DataInterface();

    platform::Ref<platform::Renderer> _renderer;
    platform::Ref<IBase> iBase;
    platform::Ref<platform::GameObject> _containerObject;
    bool _isEnemyTile = false;
};

}  // namespace tarnhold
