// A level file as the level loader reads it: an error or a level whose numbers are in range,
// and a level that is read writes itself back to text that reads as the same level.
#include "levels/LevelSo.h"
#include "platform/data/Json.h"
#include "platform/log/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (platform::Log::SetEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::JsonResult<tarnhold::LevelSo> level = platform::FromJson<tarnhold::LevelSo>(text);
    if (!level) return 0;
    if (level->id < 1 || level->environmentId < 1) std::abort();
    for (int i = 0; i < 4; ++i)
        if (!(level->skyBoxColor[i] >= 0.0f && level->skyBoxColor[i] <= 1.0f)) std::abort();
    for (const tarnhold::TileInfo& tile : level->tiles)
        if (tile.tileId < 1 || !tarnhold::IsKnownTowerType(tile.towerType)) std::abort();
    platform::JsonResult<tarnhold::LevelSo> again =
        platform::FromJson<tarnhold::LevelSo>(platform::WriteJson(level->ToJson()));
    if (!again || again->tiles != level->tiles || again->id != level->id) std::abort();
    return 0;
}
