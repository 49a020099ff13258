#include "levels/LevelSo.h"

#include "battlefield/EnemyBase.h"
#include "levels/LevelCreationHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <array>
#include <string>

namespace tarnhold {

namespace {

// A tile record as a level file writes it; read strictly so a typo names its member.
struct LevelTile {
    int tileId = 0;
    bool isEmpty = false;
    std::int32_t towerType = 0;
    int towerId = 0;
    TARNHOLD_JSON_RECORD(LevelTile, tileId, isEmpty, towerType, towerId)
};

using Colour = std::array<float, 4>;

glm::vec4 ToVec(const Colour& c) { return {c[0], c[1], c[2], c[3]}; }
Colour ToArray(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

std::vector<TileInfo> LevelSo::DefaultTiles() {
    std::vector<TileInfo> tiles;
    tiles.reserve(15);
    for (int tileId = 1; tileId <= 15; ++tileId) tiles.emplace_back(tileId, true, TowerType::AgentTower, 1);
    return tiles;
}

void LevelSo::ResetData() { tiles = DefaultTiles(); }

void LevelSo::UpdateHelpers() const {
    EnemyBase* base = platform::FindObjectOfType<EnemyBase>(true);
    if (!base) {
        platform::Log::Warning("LevelSo {}: no enemy base in the open scene; no markers were updated", id);
        return;
    }
    for (LevelCreationHelper* helper : base->GetGameObject().GetComponentsInChildren<LevelCreationHelper>(true))
        helper->ApplyTexture();
}

LevelSo LevelSo::FromJson(const platform::JsonValue& json) {
    using platform::json_detail::ReadMember;
    platform::json_detail::RequireObject(json);
    LevelSo level;
    ReadMember(json, "id", level.id);
    ReadMember(json, "environmentId", level.environmentId);
    Colour sky = ToArray(level.skyBoxColor);
    ReadMember(json, "skyBoxColor", sky);
    level.skyBoxColor = ToVec(sky);
    Colour fog = ToArray(level.fogColor);
    ReadMember(json, "fogColor", fog);
    level.fogColor = ToVec(fog);
    if (auto it = json.find("tiles"); it != json.end() && !it->is_null()) {
        std::vector<LevelTile> tiles;
        ReadMember(json, "tiles", tiles);
        level.tiles.clear();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const auto type = static_cast<TowerType>(tiles[i].towerType);
            if (!IsKnownTowerType(type))
                throw platform::JsonFieldError("tiles[" + std::to_string(i) + "].towerType",
                                               "unknown tower kind " + std::to_string(tiles[i].towerType) +
                                                   " (0 agent tower, 1 dino tower)");
            level.tiles.emplace_back(tiles[i].tileId, tiles[i].isEmpty, type, tiles[i].towerId);
        }
    }
    return level;
}

platform::JsonValue LevelSo::ToJson() const {
    platform::JsonValue json = platform::JsonValue::object();
    json["id"] = id;
    json["environmentId"] = environmentId;
    json["skyBoxColor"] = platform::ToJsonValue(ToArray(skyBoxColor));
    json["fogColor"] = platform::ToJsonValue(ToArray(fogColor));
    platform::JsonValue tileArray = platform::JsonValue::array();
    for (const TileInfo& tile : tiles) {
        LevelTile record{tile.tileId, tile.isEmpty, static_cast<std::int32_t>(tile.towerType), tile.towerId};
        tileArray.push_back(platform::ToJsonValue(record));
    }
    json["tiles"] = std::move(tileArray);
    return json;
}

}  // namespace tarnhold
