/*
 * Keeps the player's tile layout as JSON text in the stored settings and converts it to and from
 * records. Reads go through ReadRecords, which parses the whole text and repairs what it can in
 * memory. SaveData changes one record in that list and writes the whole list back, so a repair
 * reaches the store with the next save. ReadRecords copies damaged text to a second key first,
 * which is why saving must begin with a read.
 */
#include "battlefield/TileSavingSystem.h"

#include "battlefield/JsonHelper.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include "platform/storage/StoredSettings.h"

namespace tarnhold {

using platform::StoredSettings;
namespace jd = platform::json_detail;

void to_json(platform::JsonValue& j, const TileInfo& info) {
    // The stored layout's exact form: these four members, in this order.
    j = platform::JsonValue::object();
    jd::WriteMember(j, "tileId", info.tileId);
    jd::WriteMember(j, "isEmpty", info.isEmpty);
    // The kind is stored as its number, so the enumerator values are part of the format;
    // renumbering them would change the meaning of layouts already saved.
    jd::WriteMember(j, "towerType", static_cast<std::int32_t>(info.towerType));
    jd::WriteMember(j, "towerId", info.towerId);
}

void from_json(const platform::JsonValue& j, TileInfo& info) {
    // Members that are missing keep their defaults, as the layout's own writer never omits any.
    jd::RequireObject(j);
    // Members are read into a local record and copied out at the end, so a throw halfway leaves
    // the caller's record untouched.
    TileInfo out;
    jd::ReadMember(j, "tileId", out.tileId);
    jd::ReadMember(j, "isEmpty", out.isEmpty);
    // The number starts at the default kind, so a missing "towerType" passes the check below,
    // while a 7 is refused.
    std::int32_t type = static_cast<std::int32_t>(out.towerType);
    jd::ReadMember(j, "towerType", type);
    out.towerType = static_cast<TowerType>(type);
    if (!IsKnownTowerType(out.towerType))
        throw platform::JsonFieldError("towerType", fmt::format("unknown tower kind {} (0 agent tower, 1 dino tower)", type));
    jd::ReadMember(j, "towerId", out.towerId);
    if (out.towerId < 0) throw platform::JsonFieldError("towerId", fmt::format("a tower level is 0 or more, not {}", out.towerId));
    info = out;
}

std::string TileSavingSystem::TilesData() { return StoredSettings::GetString(kTilesDataKey, ""); }
void TileSavingSystem::SetTilesData(const std::string& text) { StoredSettings::SetString(kTilesDataKey, text); }

// Although const, this can write to the store: damaged text is copied to kUnreadableKey on the
// first read that meets it.
std::vector<TileInfo> TileSavingSystem::ReadRecords() const {
    const std::string text = TilesData();
    std::vector<TileInfo> records;
    std::vector<JsonHelper::RecordError> bad;
    std::string error;
    const bool readable = JsonHelper::ReadEach(text, records, bad, error);
    if (readable && bad.empty()) return records;
    // Keep what was there before anything overwrites it, and say so once per text, not per read.
    if (StoredSettings::GetString(kUnreadableKey, "") != text) {
        // One text is kept at a time; a later, different damaged text replaces the earlier copy.
        StoredSettings::SetString(kUnreadableKey, text);
        if (!readable)
            platform::Log::Error("TileSavingSystem: the stored tile layout cannot be read ({}); starting from no "
                                 "records, the old text is kept under \"{}\"",
                                 error, kUnreadableKey);
        for (const JsonHelper::RecordError& record : bad)
            platform::Log::Error("TileSavingSystem: stored tile record {} {} cannot be read ({}); its tile is left "
                                 "empty, the old text is kept under \"{}\"",
                                 record.index, record.text, record.error, kUnreadableKey);
    }
    if (!readable) return {};
    // A bad record whose tile can still be told keeps its place as an empty tile, so the tile does not
    // fall back to the record it carries in the scene.
    platform::JsonValue items = platform::ParseJson(text).Value()["items"];
    // The text is known to parse here, since readable was true. Only the tile id is recovered from
    // a bad record; kind and level fall back to the defaults.
    for (const JsonHelper::RecordError& record : bad) {
        const platform::JsonValue& item = items[record.index];
        TileInfo empty;
        empty.isEmpty = true;
        // Without a readable tileId there is no tile to hold a place for, so the record is dropped
        // from the list.
        if (!item.is_object() || !item.contains("tileId")) continue;
        try {
            jd::Decode(item["tileId"], empty.tileId);
        } catch (const platform::JsonFieldError&) {
            continue;
        }
        const bool taken = std::any_of(records.begin(), records.end(),
                                       [&](const TileInfo& r) { return r.tileId == empty.tileId; });
        // If item 1 of three is bad, the list holds items 0 and 2, and inserting at 1 restores the
        // order. The minimum keeps the position inside the list when earlier items were dropped:
        // index 2 with no records becomes 0.
        if (!taken) records.insert(records.begin() + static_cast<std::ptrdiff_t>(std::min(record.index, records.size())), empty);
    }
    return records;
}

std::vector<TileInfo> TileSavingSystem::GetData() const { return ReadRecords(); }

// The first record with the id wins, matching the one SaveData replaces. Each call parses the
// whole layout again, so fetch the full list when many tiles are needed.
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
    // The loop walks its own copy while SaveData reads and rewrites the store each time, so five
    // records mean five full writes. An empty layout writes nothing.
    for (TileInfo& record : records) {
        record.isEmpty = true;
        SaveData(record);
    }
}

}  // namespace tarnhold
