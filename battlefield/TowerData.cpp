/*
 * Converts tower records and their definition assets to and from JSON. Templates are stored by
 * name, and the tower type and layer mask as plain integers. Reading starts from the values the
 * target already holds, checks the type and layers on a copy, and assigns the copy at the end, so
 * a refused record leaves its target unchanged.
 */
#include "battlefield/TowerData.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace tarnhold {

namespace {

using platform::JsonFieldError;
using platform::JsonValue;
namespace jd = platform::json_detail;

// Starting from the current name lets an absent member keep it. Only the name is replaced.
void ReadTemplate(const JsonValue& j, const char* member, platform::Template& target) {
    std::string name = target.name;
    jd::ReadMember(j, member, name);
    target.name = std::move(name);
}

// The member's name goes into the error so that the message can point at the faulty entry.
void RequireLayer(const char* member, int layer) {
    if (!platform::LayerMask::IsValidLayer(layer))
        throw JsonFieldError(member, fmt::format("a physics layer is 0 to 31, not {}", layer));
}

}  // namespace

void to_json(JsonValue& j, const TowerData& data) {
    j = JsonValue::object();
    jd::WriteMember(j, "towerId", data.towerId);
    jd::WriteMember(j, "towerType", static_cast<std::int32_t>(data.towerType));
    jd::WriteMember(j, "towerTemplate", data.towerTemplate.name);
    jd::WriteMember(j, "maxAgentsAtATime", data.maxAgentsAtATime);
    jd::WriteMember(j, "agentToSpawn", data.agentToSpawn.name);
    jd::WriteMember(j, "agentHealth", data.agentHealth);
    jd::WriteMember(j, "towerHealth", data.towerHealth);
    jd::WriteMember(j, "agentDamage", data.agentDamage);
    jd::WriteMember(j, "towerDamage", data.towerDamage);
    jd::WriteMember(j, "attackReward", data.attackReward);
    jd::WriteMember(j, "spawnInSeconds", data.spawnInSeconds);
    jd::WriteMember(j, "towerLayer", data.towerLayer);
    jd::WriteMember(j, "agentLayer", data.agentLayer);
    jd::WriteMember(j, "targetLayer", data.targetLayer.value);
}

void from_json(const JsonValue& j, TowerData& data) {
    jd::RequireObject(j);
    TowerData out = data;
    jd::ReadMember(j, "towerId", out.towerId);
    // Read as an integer first, so that the error can quote the stored number. The enum has a
    // fixed 32-bit base, so a value such as 2 survives the cast and is then refused by the check.
    std::int32_t type = static_cast<std::int32_t>(out.towerType);
    jd::ReadMember(j, "towerType", type);
    out.towerType = static_cast<TowerType>(type);
    if (!IsKnownTowerType(out.towerType))
        throw JsonFieldError("towerType", fmt::format("must be 0 (agent tower) or 1 (dino tower), not {}", type));
    ReadTemplate(j, "towerTemplate", out.towerTemplate);
    jd::ReadMember(j, "maxAgentsAtATime", out.maxAgentsAtATime);
    ReadTemplate(j, "agentToSpawn", out.agentToSpawn);
    jd::ReadMember(j, "agentHealth", out.agentHealth);
    jd::ReadMember(j, "towerHealth", out.towerHealth);
    jd::ReadMember(j, "agentDamage", out.agentDamage);
    jd::ReadMember(j, "towerDamage", out.towerDamage);
    jd::ReadMember(j, "attackReward", out.attackReward);
    jd::ReadMember(j, "spawnInSeconds", out.spawnInSeconds);
    jd::ReadMember(j, "towerLayer", out.towerLayer);
    // Checked even when the member is absent, so a bad value already in the target is refused as
    // well.
    RequireLayer("towerLayer", out.towerLayer);
    jd::ReadMember(j, "agentLayer", out.agentLayer);
    RequireLayer("agentLayer", out.agentLayer);
    // A mask has no range check, as each of its 32 bits can stand for a layer: 3072 = 1024 + 2048
    // selects layers 10 and 11.
    std::uint32_t mask = out.targetLayer.value;
    jd::ReadMember(j, "targetLayer", mask);
    out.targetLayer = platform::LayerMask(mask);
    // Reached only when no read or check has thrown.
    data = std::move(out);
}

void to_json(JsonValue& j, const TowerSo& so) {
    j = JsonValue::object();
    j["towerData"] = so.towerData;
}

void from_json(const JsonValue& j, TowerSo& so) {
    jd::RequireObject(j);
    jd::ReadMember(j, "towerData", so.towerData);
}

}  // namespace tarnhold
