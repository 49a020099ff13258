/*
 * Turns profiles into names and text back into profiles, ignoring case, so ProfileName's "High" is
 * lowered to "high" and parses as High again.
 */
#include "device/ProfileType.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tarnhold {

std::string_view ProfileName(ProfileType profile) {
    switch (profile) {
        case ProfileType::Low: return "Low";
        case ProfileType::Medium: return "Medium";
        case ProfileType::High: return "High";
    }
    return "Unknown";
}

std::optional<ProfileType> ParseProfile(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "low") return ProfileType::Low;
    if (lower == "medium") return ProfileType::Medium;
    if (lower == "high") return ProfileType::High;
    return std::nullopt;
}

}  // namespace tarnhold
