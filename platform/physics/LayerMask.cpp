/*
 * Keeps the process-wide table of layer names and builds masks from layer numbers or names.
 * GetMask resolves each name through the table at the time of the call, so names must be set
 * first, and a mask built earlier does not change when a layer is renamed.
 */
#include "platform/physics/LayerMask.h"

#include "platform/log/Log.h"

#include <array>

namespace platform {
namespace {

// Built on first use, so static initialisers in other files can call in. Layers without a name
// hold an empty string.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[2] = "IgnoreRays";
        return n;
    }();
    return names;
}

}  // namespace

std::uint32_t LayerMask::FromLayers(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    for (int layer : layers) {
        if (!IsValidLayer(layer)) {
            Log::Warning("LayerMask: layer {} is outside 0-31 and left out of the mask", layer);
            continue;
        }
        mask |= Bit(layer);
    }
    return mask;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask: no layer is named '{}'", name);
            continue;
        }
        mask |= Bit(layer);
    }
    return mask;
}

bool LayerMask::SetName(int layer, std::string name) {
    if (!IsValidLayer(layer)) {
        Log::Error("LayerMask: cannot name layer {}: layers are 0-31", layer);
        return false;
    }
    if (name.empty()) {
        Log::Error("LayerMask: cannot give layer {} an empty name", layer);
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    const auto& names = Names();
    // Names may repeat across layers; the lowest number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return IsValidLayer(layer) ? Names()[static_cast<std::size_t>(layer)] : std::string();
}

}  // namespace platform
