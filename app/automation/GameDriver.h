#pragma once
// GameDriver: plays the game the way a player does, through the session's input queue. Presses go
// through the interface's hit testing, drags through the drag-and-drop component's pointer
// handling; nothing calls game operations behind the interface's back.

#include "app/automation/GameSession.h"
#include "app/automation/StateDump.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace platform {
class Button;
}

namespace tarnhold::app {

struct StepOutcome {
    bool ok = true;
    std::string error;  ///< why it failed; empty when ok
    static StepOutcome Fail(std::string why) { return {false, std::move(why)}; }
};

class GameDriver {
public:
    /// Frames a drag takes from pick-up to release.
    static constexpr int kDragMoveFrames = 12;
    static constexpr int kDragHoldFrames = 6;

    explicit GameDriver(GameSession& session) : m_session(session) {}

    /// A click at the centre of the named control: fails when it is missing, hidden, not
    /// interactable, covered by another control, or did not click.
    StepOutcome Press(std::string_view control);
    /// Whether Press would reach the control now, and why not; `button` and `at` receive the
    /// control and the point a press would use.
    StepOutcome CanPress(std::string_view control, platform::Button** button = nullptr, glm::vec2* at = nullptr) const;
    /// Steps frames until the control can be pressed (a panel fading in, an overlay going away),
    /// at most `maxSeconds` of game time, then presses it.
    StepOutcome PressWhenReady(std::string_view control, float maxSeconds = 5.0f);
    /// Taps the named text field (which focuses it) and types `text` into it, as the keyboard
    /// would (a backspace character in `text` presses Backspace); fails when the control cannot be
    /// pressed or is not a text field.
    StepOutcome Type(std::string_view control, const std::string& text);
    /// Picks up the player tower on tile `fromTile` and drops it over tile `toTile`.
    StepOutcome Drag(int fromTile, int toTile);
    /// Pointer gestures at screen pixels (origin top left), for any game: a tap (press, release
    /// in the next frame); a swipe (press at `from`, move to `to` over `seconds`, release at once);
    /// a hold (press at `from` and keep still a moment, move to `to` over `seconds`, keep still
    /// again, release). Points off the screen and seconds outside 0 to kMaxGestureSeconds fail.
    StepOutcome Tap(glm::vec2 at);
    StepOutcome Swipe(glm::vec2 from, glm::vec2 to, double seconds);
    StepOutcome Hold(glm::vec2 from, glm::vec2 to, double seconds);
    static constexpr double kMaxGestureSeconds = 60.0;
    void Focus(bool hasFocus);
    /// The player leaves and comes back: the game goes to the background and quits, the wall
    /// clock moves by `hours` (negative: the clock was set back; the move holds from then on), and
    /// the game starts again and runs to its first screen. |hours| is at most kMaxAwayHours.
    StepOutcome Away(double hours);
    static constexpr double kMaxAwayHours = 100000.0;
    /// Integers as int (32-bit), other numbers as float, strings as string; other values fail
    /// their key (the rest are still written).
    StepOutcome Store(const Json& values);
    /// Advances `seconds` of game time in frames of 1/60 s.
    StepOutcome Wait(double seconds);
    StepOutcome Frames(long long frames);
    Json Dump() const;

    GameSession& Session() const { return m_session; }

private:
    StepOutcome Gesture(glm::vec2 from, glm::vec2 to, double seconds, int stillFrames);
    GameSession& m_session;
};

}  // namespace tarnhold::app
