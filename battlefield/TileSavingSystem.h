#pragma once
// The stored layout of the player base: one record per tile under the stored key "TilesData",
// as {"items":[{"tileId":2,"isEmpty":false,"towerType":1,"towerId":1},...]}.
//
// Nothing is cached: every call reads or writes the store. Records keep the order in which they
// were first saved; saving a tile again replaces its record in place.
//
// Records are read strictly (platform/data/Json.h): a member of the wrong type ("isEmpty":0,
// "tileId":2.9), an unknown tower kind or a negative tower level makes that record unreadable. Every
// record that reads is kept; one that does not is logged and its tile is left empty (when its
// tileId reads) or without a record. Text under "TilesData" that is not a layout at all (a damaged
// store, a hand edit) counts as no records. In both cases, before anything overwrites it, the text is
// kept under "TilesData.unreadable", so the old layout can still be recovered by hand.

#include "battlefield/TowerType.h"
#include "platform/core/Component.h"

#include "platform/data/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnhold {

class TileSavingSystem : public platform::Component {
public:
    /// One tile's record; also the unit of a level's enemy layout.
    struct TileInfo {
        int tileId = 0;
        bool isEmpty = false;
        TowerType towerType = TowerType::AgentTower;
        int towerId = 0;  ///< the tower's level within its kind

        TileInfo() = default;
        TileInfo(int tileId_, bool isEmpty_, TowerType towerType_, int towerId_)
            : tileId(tileId_), isEmpty(isEmpty_), towerType(towerType_), towerId(towerId_) {}
        friend bool operator==(const TileInfo&, const TileInfo&) = default;
    };

    static constexpr const char* kTilesDataKey = "TilesData";
    static constexpr const char* kUnreadableKey = "TilesData.unreadable";

    /// The stored text ("" when absent).
    static std::string TilesData();
    static void SetTilesData(const std::string& text);

    std::vector<TileInfo> GetData() const;
    std::optional<TileInfo> GetData(int tileId) const;
    /// Inserts or replaces the record of tileInfo.tileId and stores the layout at once.
    void SaveData(const TileInfo& tileInfo);
    /// Marks every stored record empty, keeping kinds and levels.
    void ResetTilesData();

private:
    std::vector<TileInfo> ReadRecords() const;
};

using TileInfo = TileSavingSystem::TileInfo;

/// The one codec of a tile record, for the stored layout and for level files. from_json throws
/// platform::JsonFieldError naming the member; read through platform::FromJsonValue or JsonHelper,
/// which turn that into an error.
void to_json(platform::JsonValue& j, const TileInfo& info);
void from_json(const platform::JsonValue& j, TileInfo& info);

}  // namespace tarnhold
