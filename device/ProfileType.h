#pragma once
// The rendering quality profiles and the device figures each one asks for.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnhold {

enum class ProfileType : std::int32_t { Low = 0, Medium = 1, High = 2 };

/// What a device needs for a profile. Memory in megabytes.
struct DeviceStr {
    int minCpuCores = 0;
    int minGpuMemory = 0;
    int minRam = 0;
};

/// "Low", "Medium", "High"; "Unknown" for a value outside the enumeration.
std::string_view ProfileName(ProfileType profile);
/// "low", "medium" or "high" in any letter case; nullopt for anything else.
std::optional<ProfileType> ParseProfile(std::string_view text);

}  // namespace tarnhold
