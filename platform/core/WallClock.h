#pragma once
// The game's wall clock: calendar time, as opposed to the game time of Time.h.
//
//   auto left = platform::WallClock::Now();
//   std::string text = platform::WallClock::FormatInvariant(left);        // "12/18/2026 03:44:30"
//   std::optional<TimePoint> back = platform::WallClock::ParseInvariant(text);
//   double hours = platform::WallClock::HoursBetween(*back, platform::WallClock::Now());
//
// Nothing in the game reads the system clock itself; everything asks this clock, so that tests and
// scenarios can move it ("the player came back three hours later", "the phone's clock was set
// back") without waiting. The clock is the system clock plus an offset, or a pinned instant plus
// that offset. It belongs to the process, not to an engine, so a relaunch inside one process (a
// scenario's restart) keeps the offset, as the phone would keep its time.
//
// Texts are local time (the device's time zone), whole seconds. Main thread only.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class WallClock {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    WallClock() = delete;

    /// The system clock (or the pinned instant) moved by the offset.
    static TimePoint Now();

    /// Moves the clock by `by` from now on, on top of any earlier move; negative moves it back.
    static void Advance(Clock::duration by);
    static Clock::duration Offset();
    /// Stops the clock at `instant` (tests): Now() gives it, plus later moves, until Reset().
    static void Pin(TimePoint instant);
    /// Back to the system clock, no offset.
    static void Reset();

    /// Local date and time as two-digit month, two-digit day and four-digit year joined by slashes,
    /// a blank, then hours (00-23), minutes and seconds joined by colons: "12/18/2026 03:44:30".
    static std::string FormatInvariant(TimePoint instant);
    /// Reads exactly the text FormatInvariant writes (leading and trailing blanks allowed). Anything
    /// else, or a date that does not exist (02/30, hour 24), gives nothing.
    static std::optional<TimePoint> ParseInvariant(std::string_view text);

    /// (to - from) in hours; negative when `to` is earlier.
    static double HoursBetween(TimePoint from, TimePoint to);
};

}  // namespace platform
