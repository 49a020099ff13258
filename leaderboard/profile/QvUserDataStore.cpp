/*
 * Converts the profile to and from its JSON text and supplies the clock values and names built
 * from it. Both clocks start from UnixNowTicks, so UTC and local times share one scale, and
 * TimeCreated becomes part of the leaderboard identity.
 */
#include "leaderboard/profile/QvUserDataStore.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

namespace Quorvel::Systems::Leaderboard {

namespace {

// 1 January 1970 in ticks since 1 January of year 1.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
// One tick is 100 ns, so a second holds 1,000,000,000 / 100 = 10,000,000 of them.
constexpr std::int64_t kTicksPerSecond = 10000000LL;

// Nanoseconds are divided down to ticks and shifted to year 1: one second after the Unix epoch
// gives kUnixEpochTicks + 10,000,000.
std::int64_t UnixNowTicks() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

}  // namespace

std::string UserDataToJson(const QvUserDataStr& userData) {
    nlohmann::ordered_json json;
    json["Name"] = userData.Name;
    json["Gender"] = static_cast<std::int32_t>(userData.Gender);
    json["TimeCreated"] = userData.TimeCreated;
    // The replace handler swaps invalid UTF-8 in the name for the replacement character, where the
    // default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<QvUserDataStr> UserDataFromJson(std::string_view json) {
    if (json.empty()) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    // Every type is checked before the get calls below, which would throw on a mismatch.
    if (!parsed.is_object() || !parsed.contains("Name") || !parsed["Name"].is_string() || !parsed.contains("Gender") ||
        !parsed["Gender"].is_number_integer() || !parsed.contains("TimeCreated") ||
        !parsed["TimeCreated"].is_number_integer()) {
        platform::Log::Error("QvUserData: the stored profile is not a profile record; it is ignored");
        return std::nullopt;
    }
    QvUserDataStr out;
    out.Name = parsed["Name"].get<std::string>();
    out.Gender = static_cast<Gender>(parsed["Gender"].get<std::int32_t>());
    out.TimeCreated = parsed["TimeCreated"].get<std::int64_t>();
    return out;
}

std::int64_t UtcNowTicks() { return UnixNowTicks(); }

std::int64_t LocalNowTicks() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, daylight saving included: at UTC+2 it is 7200, adding
    // 72,000,000,000 ticks.
    return UnixNowTicks() + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

// "Mia" created at 638712345678901234 becomes "Mia638712345678901234". Uploading and row matching
// both rely on this exact form.
std::string LeaderboardIdentity(const QvUserDataStr& userData) { return userData.Name + std::to_string(userData.TimeCreated); }

const char* GenderName(Gender gender) {
    switch (gender) {
        case Gender::None: return "None";
        case Gender::Male: return "Male";
        case Gender::Female: return "Female";
    }
    return "None";
}

}  // namespace Quorvel::Systems::Leaderboard
