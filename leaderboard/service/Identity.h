#pragma once
// Device identities: 128 random bits from the operating system's generator, written as 32
// lower-case hex digits. They are bearer tokens (whoever holds one may replace that device's
// entries), so they never go into replies other than /authorize, nor into log lines.

#include <optional>
#include <string>
#include <string_view>

namespace tarnhold::leaderboard {

/// Length of an identity in hex digits.
inline constexpr std::size_t kIdentityLength = 32;

/// A fresh identity, or nothing when the generator fails (the caller refuses the request).
std::optional<std::string> NewIdentity();

/// True for exactly 32 lower-case hex digits. Says nothing about whether it was issued.
bool IsIdentityFormat(std::string_view text);

}  // namespace tarnhold::leaderboard
