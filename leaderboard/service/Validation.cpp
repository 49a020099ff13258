/*
 * Vets request fields one at a time and refuses with the text of the first rule broken. Emptiness
 * and length are tested before the costlier work, so the JSON parser sees a bounded amount of
 * text. The functions share no state and can run in any order.
 */
#include "leaderboard/service/Validation.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tarnhold::leaderboard {

namespace {

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::optional<std::string> CheckUsername(std::string_view name) {
    if (name.empty()) return "username is empty";
    if (name.size() > kMaxUsernameLength) return "username is longer than 64 characters";
    // Each byte of a non-ASCII character fails this test, so a name that passes has exactly one
    // byte per character.
    if (!std::all_of(name.begin(), name.end(), IsAsciiLetterOrDigit))
        return "username may only hold ASCII letters and digits";
    return std::nullopt;
}

std::optional<std::string> ParseScore(std::string_view text, std::int32_t& score) {
    if (text.empty()) return "score is empty";
    // Ten digits hold the largest score; anything longer would only be leading zeros or too big.
    if (text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "score must be a whole number from 0 to 2147483647";
    // Ten digits reach 9999999999, which needs 64 bits. "2147483648" passes the length test and is
    // refused only by the comparison with kMaxScore.
    std::int64_t value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    if (value > kMaxScore) return "score must be a whole number from 0 to 2147483647";
    score = static_cast<std::int32_t>(value);
    return std::nullopt;
}

std::optional<std::string> CheckExtra(std::string_view extra) {
    if (extra.empty()) return std::nullopt;
    if (extra.size() > kMaxExtraBytes) return "extra is longer than 256 bytes";
    // The parser also rejects ill-formed UTF-8, so what we store can always be written back as JSON.
    nlohmann::json parsed = nlohmann::json::parse(extra, nullptr, false);
    // With exceptions switched off, bad JSON comes back as a discarded value. An array such as
    // [1,2] parses but is still refused.
    if (parsed.is_discarded() || !parsed.is_object()) return "extra must be a JSON object";
    return std::nullopt;
}

std::optional<std::string> CheckPublicKey(std::string_view key) {
    if (key.empty()) return "publicKey is empty";
    if (key.size() > kMaxPublicKeyLength ||
        !std::all_of(key.begin(), key.end(), [](char c) { return IsAsciiLetterOrDigit(c) || c == '-' || c == '_'; }))
        return "unknown public key";
    return std::nullopt;
}

}  // namespace tarnhold::leaderboard
