// The pointer gestures of GameDriver: taps, swipes and holds in screen pixels, queued on the
// session's input one frame at a time as a finger would move.

#include "app/automation/GameDriver.h"

#include "app/automation/GameSession.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"

#include <cmath>
#include <string>

namespace tarnhold::app {

namespace {

bool OnScreen(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0.0f && p.y >= 0.0f &&
           p.x <= static_cast<float>(platform::Screen::Width()) && p.y <= static_cast<float>(platform::Screen::Height());
}

std::string Describe(glm::vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// What a hold keeps still before it moves and before it lets go: long enough to count as holding.
constexpr int kHoldStillFrames = 15;

}  // namespace

StepOutcome GameDriver::Tap(glm::vec2 at) {
    if (!OnScreen(at)) return StepOutcome::Fail("tap: " + Describe(at) + " is off the screen");
    platform::InputService& input = m_session.Input();
    input.QueuePointerMove(at);
    input.QueuePointerDown(at);
    m_session.StepFrame();
    input.QueuePointerUp(at);
    m_session.StepFrames(2);
    return {};
}

StepOutcome GameDriver::Gesture(glm::vec2 from, glm::vec2 to, double seconds, int stillFrames) {
    if (!OnScreen(from)) return StepOutcome::Fail(Describe(from) + " is off the screen");
    if (!OnScreen(to)) return StepOutcome::Fail(Describe(to) + " is off the screen");
    if (!(seconds >= 0.0 && seconds <= kMaxGestureSeconds))
        return StepOutcome::Fail("seconds must lie from 0 to " + std::to_string(int(kMaxGestureSeconds)));
    platform::InputService& input = m_session.Input();
    input.QueuePointerMove(from);
    input.QueuePointerDown(from);
    m_session.StepFrame();
    m_session.StepFrames(stillFrames);
    const int moveFrames = std::max(1, static_cast<int>(std::lround(seconds / GameSession::kFrameSeconds)));
    for (int i = 1; i <= moveFrames; ++i) {
        input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames)));
        m_session.StepFrame();
    }
    m_session.StepFrames(stillFrames);
    input.QueuePointerUp(to);
    m_session.StepFrames(2);
    return {};
}

StepOutcome GameDriver::Swipe(glm::vec2 from, glm::vec2 to, double seconds) {
    StepOutcome outcome = Gesture(from, to, seconds, 0);
    if (!outcome.ok) outcome.error = "swipe: " + outcome.error;
    return outcome;
}

StepOutcome GameDriver::Hold(glm::vec2 from, glm::vec2 to, double seconds) {
    StepOutcome outcome = Gesture(from, to, seconds, kHoldStillFrames);
    if (!outcome.ok) outcome.error = "hold: " + outcome.error;
    return outcome;
}

}  // namespace tarnhold::app
