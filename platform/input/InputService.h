#pragma once
// Pointer and keyboard input, read once per frame.
//
// Everything arrives through one queue: the window loop feeds SDL events into it (FeedSdlEvent),
// tests and scenarios queue pointer and key events by hand. The queue is read at the start of each
// frame (OnFrameStart). A button or key changes state at most once per frame, so a click queued in
// one go (down, then up) is seen as a press in one frame and a release in the next; whatever is
// left in the queue waits for the following frame, in order.
//
// Pointer positions are screen pixels (platform/core/Screen.h: origin top-left, +y down).
// Button 0 is the primary button (left mouse button or the first finger), 1 the right, 2 the middle.
//
// The interface (UiSystem) may claim a primary press that landed on one of its widgets
// (ClaimPrimaryPress): for the rest of that press, down, held and up of button 0 read as false
// to world code, so a tap on a button never also grabs what lies behind it. Raw* reads ignore
// the claim.

#include "platform/core/Engine.h"
#include "platform/input/Key.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>

union SDL_Event;

namespace platform {

class InputService : public EngineService {
public:
    static constexpr int kMouseButtons = 3;

    InputService() = default;

    // --- Feeding ---
    /// Queues a pointer move to `screenPosition` (pixels).
    void QueuePointerMove(glm::vec2 screenPosition);
    /// Queues a press of `button` (0..2) at `screenPosition`; the pointer moves there with it.
    void QueuePointerDown(glm::vec2 screenPosition, int button = 0);
    /// Queues a release of `button` at `screenPosition`; the pointer moves there with it.
    void QueuePointerUp(glm::vec2 screenPosition, int button = 0);
    /// Queues a press (`down` true) or release of a key.
    void QueueKey(Key key, bool down);
    /// Translates a window event (mouse motion and buttons, key down/up; key repeats and keys the
    /// game does not use are dropped) into the queue. Touch arrives as SDL's emulated mouse.
    /// Window points are turned into screen pixels (high-DPI windows have more pixels than points).
    void FeedSdlEvent(const SDL_Event& event);
    /// Events waiting for a later frame.
    std::size_t PendingEvents() const { return m_queue.size(); }

    // --- Frame ---
    /// Reads the queue for this frame; a second call in the same frame does nothing. Runs from
    /// OnFrameStart; services that need this frame's input first (UiSystem) may call it earlier.
    void BeginFrame();
    /// Ends the frame: the next BeginFrame reads the queue again.
    void EndFrame() { m_frameRead = false; }

    // --- Reading (what world code sees) ---
    glm::vec2 MousePosition() const { return m_position; }
    /// The button went down this frame. Out-of-range buttons read false.
    bool GetMouseButtonDown(int button) const;
    /// The button is held (went down this frame or earlier and has not gone up).
    bool GetMouseButton(int button) const;
    /// The button went up this frame.
    bool GetMouseButtonUp(int button) const;
    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    bool GetKeyUp(Key key) const;
    /// "Horizontal" (left/right arrows or A/D) and "Vertical" (down/up arrows or S/W): -1, 0 or 1,
    /// +1 being right and up. An unknown name reads 0 and is logged once.
    float GetAxis(std::string_view name);

    // --- Raw pointer state and the interface's claim ---
    bool RawMouseButtonDown(int button) const;
    bool RawMouseButton(int button) const;
    bool RawMouseButtonUp(int button) const;
    /// Hides the current primary press (down, held and up) from world reads until it is released.
    void ClaimPrimaryPress() { m_primaryClaimed = true; }
    bool IsPrimaryPressClaimed() const { return m_primaryClaimed; }

    // --- Cursor ---
    /// Shows or hides the system pointer cursor; applied to SDL when a window exists. Default shown.
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const { return m_cursorVisible; }

    void OnFrameStart() override { BeginFrame(); }
    void OnFrameEnd() override { EndFrame(); }

private:
    enum class EventKind : std::uint8_t { Move, ButtonDown, ButtonUp, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        glm::vec2 position{0.0f};
        int code = 0;  // button or Key
    };
    struct State {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }
    bool Apply(const Event& event);

    std::deque<Event> m_queue;
    glm::vec2 m_position{0.0f};
    std::array<State, kMouseButtons> m_buttons{};
    std::array<State, static_cast<std::size_t>(Key::Count)> m_keys{};
    std::array<bool, kMouseButtons> m_buttonChanged{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> m_keyChanged{};
    bool m_frameRead = false;
    bool m_primaryClaimed = false;
    bool m_cursorVisible = true;
    std::set<std::string, std::less<>> m_unknownAxes;
};

}  // namespace platform
