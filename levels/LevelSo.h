#pragma once
// LevelSo: one level's definition. Loaded once from the JSON files under "Levels Data/"
// (content/resources/Levels Data/, one file per level, e.g. "Level 1.json") and shared read-only.
//
// File format (every member optional; a missing one keeps the default shown):
//
//   {
//     "id": 1,                          level id, unique, 1 to maxLevelId without gaps
//     "environmentId": 1,               environment asked for when levels choose their own
//     "skyBoxColor": [0, 0, 0, 0],      camera background, RGBA 0..1
//     "fogColor": [0, 0, 0, 0],         scene fog colour, RGBA 0..1
//     "tiles": [                        the enemy base's layout, one record per enemy tile
//       {"tileId": 1, "isEmpty": false, "towerType": 0, "towerId": 2},
//       ...
//     ]
//   }
//
// A tile record's members: tileId (the enemy tile's id), isEmpty (true: no tower; default
// false, as for every tile record), towerType (0 agent tower, 1 dino tower; default 0) and
// towerId (the tower's level within its kind; default 0). Without "tiles" the layout is 15 empty
// tiles, ids 1 to 15. A member of the wrong type, a colour without exactly four numbers or an
// unknown towerType rejects the file, with a log line naming the file and the member
// ("tiles[3].towerType"); the other levels still load.

#include "battlefield/TileSavingSystem.h"
#include "platform/data/Json.h"

#include <glm/glm.hpp>

#include <vector>

namespace tarnhold {

struct LevelSo {
    int id = 1;
    int environmentId = 1;
    glm::vec4 skyBoxColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 fogColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Handed to the enemy base as it stands; never changed in place.
    std::vector<TileInfo> tiles = DefaultTiles();

    /// 15 records, tile ids 1 to 15, each empty, AgentTower, towerId 1.
    static std::vector<TileInfo> DefaultTiles();

    // --- Authoring, while levels are made ---
    /// `tiles` becomes a fresh copy of DefaultTiles().
    void ResetData();
    /// Shows every level-creation marker below the open scene's enemy base with its texture.
    void UpdateHelpers() const;

    /// Reading and writing the file format above.
    static LevelSo FromJson(const platform::JsonValue& json);
    platform::JsonValue ToJson() const;
};

}  // namespace tarnhold
