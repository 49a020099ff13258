// The stored tile layout as the game reads it: whatever text sits under "TilesData", the reader
// must come back with records (or none), never crash, and a save after it must write a layout
// that reads back whole.
#include "battlefield/JsonHelper.h"
#include "battlefield/TileSavingSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::Engine* engine = [] {
        platform::Log::SetEnabled(false);
        auto* e = new platform::Engine();
        e->AddService<platform::SettingsStore>();
        return e;
    }();
    static tarnhold::TileSavingSystem& tiles =
        platform::GameObject::Create("TileSavingSystem").AddComponent<tarnhold::TileSavingSystem>();
    (void)engine;

    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::StoredSettings::DeleteAll();
    platform::StoredSettings::SetString(tarnhold::TileSavingSystem::kTilesDataKey, text);
    const std::vector<tarnhold::TileInfo> records = tiles.GetData();
    for (const tarnhold::TileInfo& record : records)
        if (!tarnhold::IsKnownTowerType(record.towerType) || record.towerId < 0) std::abort();
    tiles.SaveData(tarnhold::TileInfo(1, false, tarnhold::TowerType::DinoTower, 1));
    std::vector<tarnhold::TileInfo> back;
    std::string error;
    if (!tarnhold::JsonHelper::TryFromJson(tarnhold::TileSavingSystem::TilesData(), back, error)) std::abort();
    return 0;
}
