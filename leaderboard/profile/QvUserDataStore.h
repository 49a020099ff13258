#pragma once
// The stored player profile: QvUserDataStr under "QvUserData", as the JSON object
// {"Name": "Mia", "Gender": 2, "TimeCreated": 638712345678901234} with its members in that order.
// One codec for the record; everything that reads or writes the profile goes through here.

#include "framework/events/QvUserDataEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvel::Systems::Leaderboard {

using Events::Gender;
using Events::QvUserDataStr;

/// The record as stored.
std::string UserDataToJson(const QvUserDataStr& userData);
/// Nothing when `json` is empty or not such a record (a damaged value is logged).
std::optional<QvUserDataStr> UserDataFromJson(std::string_view json);

/// The current local date and time in ticks of 100 ns since 1 January of year 1.
std::int64_t LocalNowTicks();
/// The current UTC date and time in the same ticks.
std::int64_t UtcNowTicks();

/// The name on the leaderboard: the user name directly followed by the digits of TimeCreated.
std::string LeaderboardIdentity(const QvUserDataStr& userData);
/// "None", "Male" or "Female".
const char* GenderName(Gender gender);

}  // namespace Quorvel::Systems::Leaderboard
