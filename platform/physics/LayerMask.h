#pragma once
// Physics layers 0-31 and 32-bit masks over them.
//
//   LayerMask::SetName(8, "Agent");
//   std::uint32_t enemies = LayerMask::GetMask({"Agent", "Tower"});   // names
//   std::uint32_t same    = LayerMask::FromLayers({8, 9});            // numbers
//
// Layer names live in one registry for the whole process: content registers them once at start-up.
// Layer 0 is "Default" and layer 2, which ray casts skip unless asked, is "IgnoreRays".

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    /// One bit per layer (bit n = layer n).
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}
    constexpr operator std::uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return IsValidLayer(layer) && (value >> layer) & 1u; }

    static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    /// The bit of one layer; 0 for layers outside 0-31.
    static constexpr std::uint32_t Bit(int layer) { return IsValidLayer(layer) ? 1u << layer : 0u; }
    /// Mask of the given layer numbers; numbers outside 0-31 are logged and left out.
    static std::uint32_t FromLayers(std::initializer_list<int> layers);
    /// Mask of the named layers; unknown names are logged and left out.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

    /// Names a layer (replacing its old name). Refused with a log line for layers outside 0-31 or
    /// an empty name.
    static bool SetName(int layer, std::string name);
    /// The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    /// The layer's name, empty when it has none.
    static std::string LayerToName(int layer);
};

}  // namespace platform
