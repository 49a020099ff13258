/*
 * Turns queued pointer and key events into state that holds still for one frame. Feeding only
 * appends to m_queue; BeginFrame clears the previous frame's down and up marks, then hands events
 * to Apply in order until one is refused. The Get and Raw reads look at the result, so they see
 * nothing of an event queued after BeginFrame ran. EndFrame has to come between two frames,
 * because BeginFrame returns at once while m_frameRead is set.
 */
#include "platform/input/InputService.h"

#include "platform/log/Log.h"

#include <SDL.h>

namespace platform {

namespace {

// SDL reports the mouse in window points; the screen (and so the interface) is in drawable
// pixels, which differ on high-DPI displays.
glm::vec2 PixelsPerPoint(std::uint32_t windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // An unknown window, or below one without a size, gives a scale of 1: positions pass through
    // unchanged and the division never meets a zero.
    if (!window) return glm::vec2{1.0f};
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
    if (pointsW <= 0 || pointsH <= 0 || pixelsW <= 0 || pixelsH <= 0) return glm::vec2{1.0f};
    // A window of 800x600 points with a 1600x1200 drawable gives {2, 2}, so a pointer at (100, 50)
    // points lands at (200, 100) pixels.
    return {static_cast<float>(pixelsW) / static_cast<float>(pointsW), static_cast<float>(pixelsH) / static_cast<float>(pointsH)};
}

}  // namespace

void InputService::QueuePointerMove(glm::vec2 screenPosition) {
    m_queue.push_back({EventKind::Move, screenPosition, 0});
}

void InputService::QueuePointerDown(glm::vec2 screenPosition, int button) {
    if (!ValidButton(button)) {
        Log::Warning("Input: pointer button {} does not exist (0..{}); press ignored", button, kMouseButtons - 1);
        return;
    }
    m_queue.push_back({EventKind::ButtonDown, screenPosition, button});
}

void InputService::QueuePointerUp(glm::vec2 screenPosition, int button) {
    if (!ValidButton(button)) {
        Log::Warning("Input: pointer button {} does not exist (0..{}); release ignored", button, kMouseButtons - 1);
        return;
    }
    m_queue.push_back({EventKind::ButtonUp, screenPosition, button});
}

void InputService::QueueKey(Key key, bool down) {
    // None is no key and Count is one past the last slot of m_keys, so neither may enter the
    // queue.
    if (key == Key::None || key >= Key::Count) return;
    // The position only fills the field here; Apply does not read it for keys.
    m_queue.push_back({down ? EventKind::KeyDown : EventKind::KeyUp, m_position, static_cast<int>(key)});
}

void InputService::FeedSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            QueuePointerMove(glm::vec2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)} *
                             PixelsPerPoint(event.motion.windowID));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = -1;
            if (event.button.button == SDL_BUTTON_LEFT) button = 0;
            else if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
            else if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) break;  // side buttons: the game has no use for them
            const glm::vec2 at = glm::vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)} *
                                 PixelsPerPoint(event.button.windowID);
            if (event.type == SDL_MOUSEBUTTONDOWN) QueuePointerDown(at, button);
            else QueuePointerUp(at, button);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A repeat read in the same frame as its press would be refused by Apply and hold up
            // everything queued behind it.
            if (event.key.repeat != 0) break;
            const Key key = KeyFromSdlKeycode(event.key.keysym.sym);
            if (key != Key::None) QueueKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

void InputService::BeginFrame() {
    // The first caller in a frame does the work. A second pass would wipe the down and up marks
    // before other readers had seen them.
    if (m_frameRead) return;
    m_frameRead = true;

    for (auto& state : m_buttons) state.down = state.up = false;
    for (auto& state : m_keys) state.down = state.up = false;
    m_buttonChanged.fill(false);
    m_keyChanged.fill(false);
    // A claim lasts until the frame after its release, so that release is hidden as well.
    if (!m_buttons[0].held) m_primaryClaimed = false;

    // The claim test above has to stay ahead of this loop, since it needs `held` as the last frame
    // left it. With the release applied first, the claim would end in the release frame and world
    // code would see that release.
    while (!m_queue.empty()) {
        // A refused event stays at the front and ends the loop, so nothing overtakes it. With
        // down, up, move queued, the first frame applies the down and stops at the up; the next
        // applies the up and the move.
        if (!Apply(m_queue.front())) break;
        m_queue.pop_front();
    }
}

// Returns true when the event is used up, even without effect, and false when it must stay queued
// for the next frame.
bool InputService::Apply(const Event& event) {
    auto transition = [](State& state, bool& changed, bool down) {
        if (changed) return false;  // a second change of the same button waits for the next frame
        // `changed` stays unset here, so a stray release does not use up the frame's one change: a
        // press right after it still counts in this frame.
        if (state.held == down) return true;  // no change (a repeated press or a stray release)
        changed = true;
        state.held = down;
        (down ? state.down : state.up) = true;
        return true;
    };
    switch (event.kind) {
        case EventKind::Move:
            m_position = event.position;
            return true;
        case EventKind::ButtonDown:
        case EventKind::ButtonUp: {
            // The position travels with the press, so a press held back for the next frame does
            // not move the pointer early either.
            const auto i = static_cast<std::size_t>(event.code);
            // transition would refuse the event too, but only after m_position had been
            // overwritten.
            if (m_buttonChanged[i]) return false;
            m_position = event.position;
            // A repeated press of a held button changes no button state, yet it has moved the
            // pointer by now.
            return transition(m_buttons[i], m_buttonChanged[i], event.kind == EventKind::ButtonDown);
        }
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            const auto i = static_cast<std::size_t>(event.code);
            return transition(m_keys[i], m_keyChanged[i], event.kind == EventKind::KeyDown);
        }
    }
    return true;
}

// The range test comes first, so a bad number never indexes the array.
bool InputService::RawMouseButtonDown(int button) const { return ValidButton(button) && m_buttons[button].down; }
bool InputService::RawMouseButton(int button) const { return ValidButton(button) && m_buttons[button].held; }
bool InputService::RawMouseButtonUp(int button) const { return ValidButton(button) && m_buttons[button].up; }

bool InputService::GetMouseButtonDown(int button) const {
    // The claim masks the result only for button 0; the stored state stays intact, which is what
    // lets the Raw reads ignore it.
    return RawMouseButtonDown(button) && !(button == 0 && m_primaryClaimed);
}
bool InputService::GetMouseButton(int button) const {
    return RawMouseButton(button) && !(button == 0 && m_primaryClaimed);
}
bool InputService::GetMouseButtonUp(int button) const {
    return RawMouseButtonUp(button) && !(button == 0 && m_primaryClaimed);
}

bool InputService::GetKeyDown(Key key) const { return key > Key::None && key < Key::Count && m_keys[static_cast<std::size_t>(key)].down; }
bool InputService::GetKey(Key key) const { return key > Key::None && key < Key::Count && m_keys[static_cast<std::size_t>(key)].held; }
bool InputService::GetKeyUp(Key key) const { return key > Key::None && key < Key::Count && m_keys[static_cast<std::size_t>(key)].up; }

float InputService::GetAxis(std::string_view name) {
    auto axis = [this](Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
        // Opposite directions cancel and doubled keys do not add up: LeftArrow with D gives -1 + 1
        // = 0, LeftArrow with A gives -1.
        float value = 0.0f;
        if (GetKey(negative) || GetKey(negativeAlt)) value -= 1.0f;
        if (GetKey(positive) || GetKey(positiveAlt)) value += 1.0f;
        return value;
    };
    if (name == "Horizontal") return axis(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
    if (name == "Vertical") return axis(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
    // emplace reports true only for a name not yet in the set, so an axis polled every frame logs
    // one error.
    if (m_unknownAxes.emplace(name).second)
        Log::Error("Input: no axis named '{}' (known: Horizontal, Vertical); it reads 0", name);
    return 0.0f;
}

void InputService::SetCursorVisible(bool visible) {
    // Stored even when SDL video is not running, so IsCursorVisible returns the last requested
    // value in headless runs too.
    m_cursorVisible = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
