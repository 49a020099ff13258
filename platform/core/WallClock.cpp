/*
 * Supplies the current time with two overrides, a pinned instant and an offset, and converts
 * instants to and from a fixed "MM/DD/YYYY HH:MM:SS" text in the local time zone. Both overrides
 * sit in one static state shared by all callers until Reset. Parsing checks the shape strictly
 * first, then the ranges, then whether the date exists.
 */
#include "platform/core/WallClock.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

struct ClockState {
    WallClock::Clock::duration offset{0};
    std::optional<WallClock::TimePoint> pinned;
};

ClockState& ClockOverrides() {
    static ClockState state;
    return state;
}

// Reads `count` digits at `at`, moving it on; false when any is not a digit.
bool Digits(std::string_view text, std::size_t& at, int count, int& out) {
    // The length check up front keeps the loop inside the text. After a failure `at` may already
    // have moved, so callers must stop there.
    if (at + static_cast<std::size_t>(count) > text.size()) return false;
    out = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at++];
        if (c < '0' || c > '9') return false;
        // "42" builds up as 4, then 4 * 10 + 2.
        out = out * 10 + (c - '0');
    }
    return true;
}

bool Literal(std::string_view text, std::size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
    const ClockState& state = ClockOverrides();
    // The offset applies to a pinned instant too: pinned at 12:00 and advanced by one hour, this
    // gives 13:00 on each call.
    return (state.pinned ? *state.pinned : Clock::now()) + state.offset;
}

void WallClock::Advance(Clock::duration by) { ClockOverrides().offset += by; }

WallClock::Clock::duration WallClock::Offset() { return ClockOverrides().offset; }

void WallClock::Pin(TimePoint instant) { ClockOverrides().pinned = instant; }

void WallClock::Reset() { ClockOverrides() = ClockState{}; }

std::string WallClock::FormatInvariant(TimePoint instant) {
    const std::time_t seconds = Clock::to_time_t(instant);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    char text[64];  // room for any int fields the compiler cannot rule out
    // Month counts from 0 and year from 1900 in std::tm, hence the additions here and the
    // subtractions when parsing.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<WallClock::TimePoint> WallClock::ParseInvariant(std::string_view text) {
    text = Trimmed(text);
    std::size_t at = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // Stops at the first mismatch. The final test refuses anything left after the seconds.
    const bool shaped = Digits(text, at, 2, month) && Literal(text, at, '/') && Digits(text, at, 2, day) &&
                        Literal(text, at, '/') && Digits(text, at, 4, year) && Literal(text, at, ' ') &&
                        Digits(text, at, 2, hour) && Literal(text, at, ':') && Digits(text, at, 2, minute) &&
                        Literal(text, at, ':') && Digits(text, at, 2, second) && at == text.size();
    // Checked before mktime, which would otherwise roll an hour of 24 into the next day. Days too
    // high for their month are caught after the conversion.
    if (!shaped || year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // let the time zone say whether summer time applied then
    const std::time_t seconds = std::mktime(&local);
    // mktime quietly carries 02/30 over to March; a date that moved did not exist.
    if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1 ||
        local.tm_year != year - 1900)
        return std::nullopt;
    return Clock::from_time_t(seconds);
}

double WallClock::HoursBetween(TimePoint from, TimePoint to) {
    // Keeps fractions and sign: 90 minutes give 1.5, and the result is negative when `to` is
    // earlier.
    return std::chrono::duration<double, std::ratio<3600>>(to - from).count();
}

}  // namespace platform
