#pragma once
// What a tower of one kind and level does: TowerData, the value record copied into towers, units,
// notifications and quest trackers, and TowerSo, the definition asset that holds one.
//
// Definitions are JSON files under content/resources/<folder>/, loaded with
//   platform::Resources::LoadAll<TowerSo>("Towers/Agent/");
// One file per kind and level:
//   {"towerData": {"towerId": 2, "towerType": 0, "towerTemplate": "AgentTower2",
//                  "maxAgentsAtATime": 10, "agentToSpawn": "Soldier", "agentHealth": 100,
//                  "towerHealth": 100, "agentDamage": 10, "towerDamage": 5, "attackReward": 5,
//                  "spawnInSeconds": 2.0, "towerLayer": 8, "agentLayer": 9, "targetLayer": 3072}}
// Every member is optional and keeps the default below when absent. Templates are named by the
// name they were registered under; "" means none. `towerType` must be 0 (agent) or 1 (dino), the
// layers 0 to 31, `targetLayer` is a mask (bit n = layer n). A file that breaks these rules is
// refused with a message naming the file and the member.

#include "battlefield/TowerType.h"
#include "platform/core/Templates.h"
#include "platform/data/Json.h"
#include "platform/physics/LayerMask.h"

namespace tarnhold {

struct TowerData {
    int towerId = 0;  ///< level within its kind; merging two of level n gives level n + 1
    TowerType towerType = TowerType::AgentTower;
    platform::Template towerTemplate;  ///< the tower's scene object
    int maxAgentsAtATime = 10;         ///< living units kept at once
    platform::Template agentToSpawn;   ///< the unit it spawns
    int agentHealth = 100;
    int towerHealth = 100;  ///< must be above 0, or a new tower is destroyed as it is built
    int agentDamage = 10;
    int towerDamage = 5;         ///< carried with the record; nothing reads it
    int attackReward = 5;        ///< coins per attack of a player unit
    float spawnInSeconds = 2.0f;  ///< seconds between spawns at speed factor 1
    int towerLayer = 1;          ///< physics layer of the tower's object
    int agentLayer = 1;          ///< physics layer of each unit
    platform::LayerMask targetLayer{1u};  ///< layers its units look for and hit

    friend bool operator==(const TowerData&, const TowerData&) = default;
};

void to_json(platform::JsonValue& j, const TowerData& data);
/// Throws platform::JsonFieldError naming the member that is wrong.
void from_json(const platform::JsonValue& j, TowerData& data);

/// Definition asset of one tower kind and level. Shared and read-only once loaded.
class TowerSo {
public:
    TowerData towerData;

    /// A copy of the record.
    TowerData GetData() const { return towerData; }

    friend void to_json(platform::JsonValue& j, const TowerSo& so);
    friend void from_json(const platform::JsonValue& j, TowerSo& so);
};

}  // namespace tarnhold
