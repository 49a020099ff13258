/*
 * Converts a level between its JSON object and the struct, and serves the authoring steps that
 * reset a layout or refresh its markers. Reading starts from a default-built level, overwrites the
 * members that are present and then range-checks the result. A failed check leaves by exception,
 * so no partly valid level is returned. Colours cross the JSON boundary as four-float arrays and
 * live in the struct as glm vectors.
 */
#include "levels/LevelSo.h"

#include "battlefield/EnemyBase.h"
#include "levels/LevelCreationHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <array>
#include <utility>
#include <string>

namespace tarnhold {

namespace {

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
    // The array is seeded with the level's own colour, so a missing member writes the default back
    // unchanged.
    Colour sky = ToArray(level.skyBoxColor);
    ReadMember(json, "skyBoxColor", sky);
    level.skyBoxColor = ToVec(sky);
    Colour fog = ToArray(level.fogColor);
    ReadMember(json, "fogColor", fog);
    level.fogColor = ToVec(fog);
    // A null "tiles" counts as missing and keeps the default layout.
    if (auto it = json.find("tiles"); it != json.end() && !it->is_null()) ReadMember(json, "tiles", level.tiles);
    // Numbers that read as numbers but cannot make a level reject the file like a wrong type does.
    using platform::JsonFieldError;
    if (level.id < 1) throw JsonFieldError("id", fmt::format("a level id is 1 or more, not {}", level.id));
    if (level.environmentId < 1)
        throw JsonFieldError("environmentId", fmt::format("an environment id is 1 or more, not {}", level.environmentId));
    // The negated test also catches NaN, which fails both comparisons. A third fog value of 1.5 is
    // reported as fogColor[2].
    for (const auto& [name, colour] : {std::pair{"skyBoxColor", sky}, std::pair{"fogColor", fog}})
        for (std::size_t i = 0; i < colour.size(); ++i)
            if (!(colour[i] >= 0.0f && colour[i] <= 1.0f))
                throw JsonFieldError(fmt::format("{}[{}]", name, i), fmt::format("a colour channel is 0 to 1, not {}", colour[i]));
    // The index in the message is the record's position counted from 0, not its tileId.
    for (std::size_t i = 0; i < level.tiles.size(); ++i)
        if (level.tiles[i].tileId < 1)
            throw JsonFieldError(fmt::format("tiles[{}].tileId", i),
                                 fmt::format("a tile id is 1 or more, not {}", level.tiles[i].tileId));
    return level;
}

// Writes all five members even when they equal the defaults, so a saved file does not depend on
// those defaults.
platform::JsonValue LevelSo::ToJson() const {
    platform::JsonValue json = platform::JsonValue::object();
    json["id"] = id;
    json["environmentId"] = environmentId;
    json["skyBoxColor"] = platform::ToJsonValue(ToArray(skyBoxColor));
    json["fogColor"] = platform::ToJsonValue(ToArray(fogColor));
    json["tiles"] = platform::ToJsonValue(tiles);
    return json;
}

}  // namespace tarnhold
