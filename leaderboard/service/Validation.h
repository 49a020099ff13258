#pragma once
// The checks every field of a request passes before it reaches a store. Each returns the one-line
// reason for a refusal, or nothing when the value is fine.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnhold::leaderboard {

/// Longest user name, in characters (ASCII letters and digits only).
inline constexpr std::size_t kMaxUsernameLength = 64;
/// Longest extra text, in bytes.
inline constexpr std::size_t kMaxExtraBytes = 256;
/// Longest public key (the name of a leaderboard), in characters.
inline constexpr std::size_t kMaxPublicKeyLength = 64;
/// Highest score: the largest 32-bit signed integer.
inline constexpr std::int64_t kMaxScore = 2147483647;

/// 1 to 64 ASCII letters and digits.
std::optional<std::string> CheckUsername(std::string_view name);
/// A whole number from 0 to 2147483647 in plain decimal digits (no sign, no spaces); on success
/// `score` receives the value.
std::optional<std::string> ParseScore(std::string_view text, std::int32_t& score);
/// Empty (no extra) or the text of one JSON object of at most 256 bytes.
std::optional<std::string> CheckExtra(std::string_view extra);
/// 1 to 64 ASCII letters, digits, '-' or '_'. Keys become part of storage key names, so nothing
/// else may pass (in particular no braces, which would change how Redis Cluster shards them).
std::optional<std::string> CheckPublicKey(std::string_view key);

}  // namespace tarnhold::leaderboard
