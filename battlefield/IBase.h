#pragma once
// The data side of a base: which record each of its tiles carries. The player base answers from
// the stored layout, the enemy base from the current level's layout.

#include "battlefield/TileSavingSystem.h"

#include <optional>

namespace tarnhold {

class IBase {
public:
    virtual ~IBase() = default;
    /// The record of `tileId`; no value when the base has none for it.
    virtual std::optional<TileInfo> GetTileData(int tileId) = 0;
    /// Stores the record under its tileId.
    virtual void UpdateData(const TileInfo& tileInfo) = 0;
};

}  // namespace tarnhold
