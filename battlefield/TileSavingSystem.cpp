#include "battlefield/TileSavingSystem.h"

#include "battlefield/JsonHelper.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

namespace tarnhold {

using platform::StoredSettings;

void to_json(nlohmann::ordered_json& j, const TileInfo& info) {
    j = nlohmann::ordered_json{{"tileId", info.tileId},
                               {"isEmpty", info.isEmpty},
                               {"towerType", static_cast<std::int32_t>(info.towerType)},
                               {"towerId", info.towerId}};
}

void from_json(const nlohmann::ordered_json& j, TileInfo& info) {
    // Members that are missing keep their defaults, as the layout's own writer never omits any.
    TileInfo out;
    if (auto it = j.find("tileId"); it != j.end()) out.tileId = it->get<int>();
    if (auto it = j.find("isEmpty"); it != j.end()) out.isEmpty = it->get<bool>();
    if (auto it = j.find("towerType"); it != j.end()) out.towerType = static_cast<TowerType>(it->get<std::int32_t>());
    if (auto it = j.find("towerId"); it != j.end()) out.towerId = it->get<int>();
    info = out;
}

std::string TileSavingSystem::TilesData() { return StoredSettings::GetString(kTilesDataKey, ""); }
void TileSavingSystem::SetTilesData(const std::string& text) { StoredSettings::SetString(kTilesDataKey, text); }

std::vector<TileInfo> TileSavingSystem::ReadRecords() const {
    const std::string text = TilesData();
    std::vector<TileInfo> records;
    std::string error;
    if (JsonHelper::TryFromJson(text, records, error)) return records;
    if (StoredSettings::GetString(kUnreadableKey, "") != text) {
        StoredSettings::SetString(kUnreadableKey, text);
        platform::Log::Error("TileSavingSystem: the stored tile layout cannot be read ({}); starting from no records, "
                             "the old text is kept under \"{}\"",
                             error, kUnreadableKey);
    }
    return {};
}

std::vector<TileInfo> TileSavingSystem::GetData() const { return ReadRecords(); }

std::optional<TileInfo> TileSavingSystem::GetData(int tileId) const {
    for (const TileInfo& info : ReadRecords())
        if (info.tileId == tileId) return info;
    return std::nullopt;
}

void TileSavingSystem::SaveData(const TileInfo& tileInfo) {
    std::vector<TileInfo> records = ReadRecords();
    bool replaced = false;
    for (TileInfo& record : records)
        if (record.tileId == tileInfo.tileId) {
            record = tileInfo;
            replaced = true;
            break;
        }
    if (!replaced) records.push_back(tileInfo);
    SetTilesData(JsonHelper::ToJson(records));
}

void TileSavingSystem::ResetTilesData() {
    std::vector<TileInfo> records = ReadRecords();
    for (TileInfo& record : records) {
        record.isEmpty = true;
        SaveData(record);
    }
}

}  // namespace tarnhold
