// A tower definition file as the catalogue loader reads it: an error, or a definition of a known
// kind on valid physics layers that writes back to text reading as the same definition.
#include "battlefield/TowerData.h"
#include "platform/data/Json.h"
#include "platform/log/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (platform::Log::SetEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::JsonResult<tarnhold::TowerSo> so = platform::FromJson<tarnhold::TowerSo>(text);
    if (!so) return 0;
    const tarnhold::TowerData& d = so->towerData;
    if (!tarnhold::IsKnownTowerType(d.towerType) || !platform::LayerMask::IsValidLayer(d.towerLayer) ||
        !platform::LayerMask::IsValidLayer(d.agentLayer))
        std::abort();
    platform::JsonResult<tarnhold::TowerSo> again = platform::FromJson<tarnhold::TowerSo>(platform::ToJson(*so));
    if (!again || again->towerData.towerId != d.towerId || again->towerData.agentDamage != d.agentDamage) std::abort();
    return 0;
}
