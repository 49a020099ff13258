/*
 * Turns scripted steps into input and frames on a running GameSession, and reports each outcome as
 * a StepOutcome whose error text names the obstacle. Pointer steps share one pattern: find the
 * target, work out its screen point, queue pointer events, then step frames so that the game reads
 * them. Press rests on CanPress, and PressWhenReady and Type rest on Press, so they share the same
 * reachability test. Away and Store work on the session itself instead of the pointer, through its
 * restart and its settings store. The session must have been started, since its Engine() throws
 * while no engine exists.
 */
#include "app/automation/GameDriver.h"

#include "battlefield/Grabber.h"
#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/WallClock.h"
#include "platform/input/InputService.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiSystem.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace tarnhold::app {

namespace {

// Longest wait a step may ask for: an hour of game time is far beyond any battle.
constexpr double kMaxWaitSeconds = 3600.0;
// 3600 s at 60 frames a second gives 216000, which also keeps the casts to int in Wait and Frames
// in range.
constexpr long long kMaxFrames = static_cast<long long>(kMaxWaitSeconds * 60.0);

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// Prefers the base the game manager holds and searches the scene only when there is no manager or
// it has no base. Null means either no base or no such tile, and Drag reports both as a missing
// tile.
Tile* FindPlayerTile(platform::Engine& engine, int tileId) {
    const Base* base = nullptr;
    if (GameManager* manager = GameManager::Instance().Get()) base = manager->PlayerBase().Get();
    if (!base) base = engine.FindObjectOfType<PlayerBase>();
    if (!base) return nullptr;
    return base->FindTileWithId(tileId);
}

}  // namespace

// Changes nothing and steps no frame, so PressWhenReady can poll it. The tests run from missing to
// covered, so the first obstacle found is the one reported; the out parameters are written only on
// success.
StepOutcome GameDriver::CanPress(std::string_view control, platform::Button** found, glm::vec2* at) const {
    platform::Engine& engine = m_session.Engine();
    platform::Button* button = FindControl(engine, control);
    if (!button) return StepOutcome::Fail("no control named " + Quoted(control));
    if (!button->GetGameObject().IsActiveInHierarchy()) return StepOutcome::Fail(Quoted(control) + " is hidden");
    if (!button->IsInteractableInHierarchy()) return StepOutcome::Fail(Quoted(control) + " is not interactable");
    auto* rect = button->GetComponent<platform::RectTransform>();
    if (!rect) return StepOutcome::Fail(Quoted(control) + " has no place on the screen");

    glm::vec2 point = platform::UiSystem::ScreenCentreOf(*rect);
    // Asks the interface what a press at this point would hit. Being visible is not enough: unless
    // the answer is this very button, the press would land elsewhere.
    platform::Button* top = m_session.Ui().ButtonAt(point);
    if (top != button) {
        std::string what;
        if (top) {
            what = Quoted(top->GetGameObject().GetName());
        } else if (const platform::Graphic* cover = m_session.Ui().RaycastTop(point)) {
            what = Quoted(cover->GetGameObject().GetName()) + ", which is not a button";
        } else {
            what = "nothing that takes a press";
        }
        return StepOutcome::Fail(Quoted(control) + " is covered by " + what);
    }
    if (found) *found = button;
    if (at) *at = point;
    return {};
}

StepOutcome GameDriver::PressWhenReady(std::string_view control, float maxSeconds) {
    // The default 5 s allows about 300 frames. The first check comes before any step, so a control
    // that is ready now costs no waiting, and a limit of 0 still gets one check.
    const int limit = static_cast<int>(maxSeconds / GameSession::kFrameSeconds);
    StepOutcome ready = CanPress(control);
    for (int frame = 0; frame < limit && !ready.ok && !m_session.CloseRequested(); ++frame) {
        m_session.StepFrame();
        ready = CanPress(control);
    }
    if (!ready.ok) return ready;
    return Press(control);
}

StepOutcome GameDriver::Press(std::string_view control) {
    platform::Button* button = nullptr;
    glm::vec2 point{0.0f};
    if (StepOutcome ready = CanPress(control, &button, &point); !ready.ok) return ready;

    int clicks = 0;
    // The click may destroy the button, for example by closing its panel, so it is looked up again
    // through this reference before the listener is removed. The listener writes to the local
    // counter and must not outlive this call on a surviving button.
    platform::Ref<platform::Button> keep(button);
    platform::Button::ListenerId id = button->AddListener([&clicks] { ++clicks; });
    platform::InputService& input = m_session.Input();
    input.QueuePointerMove(point);
    input.QueuePointerDown(point);
    input.QueuePointerUp(point);
    // Down is read in the first frame, up (the click) in the second.
    m_session.StepFrames(2);
    if (platform::Button* still = keep.Get()) still->RemoveListener(id);
    if (clicks == 0) return StepOutcome::Fail(Quoted(control) + " was pressed but did not click");
    return {};
}

StepOutcome GameDriver::Type(std::string_view control, const std::string& text) {
    platform::Button* button = FindControl(m_session.Engine(), control);
    auto* field = button ? button->GetComponent<platform::TextField>() : nullptr;
    if (button && !field) return StepOutcome::Fail(Quoted(control) + " is not a text field");
    // A control of the wrong kind is refused before it is pressed, so the failure has no side
    // effect. A missing control gets this far and is reported by Press.
    if (StepOutcome pressed = Press(control); !pressed.ok) return pressed;
    if (platform::TextField::Focused() != field) return StepOutcome::Fail(Quoted(control) + " did not take the focus");
    // A backspace character in the text stands for the Backspace key.
    platform::TextInput& input = platform::TextInput::Current();
    std::size_t start = 0;
    // Runs one index past the end so that the last stretch of text is flushed too. For "ab",
    // backspace, "c": index 2 queues "ab" and a Backspace, and index 4 queues "c". Adjacent
    // backspaces queue no empty text between them.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\b') continue;
        if (i > start) input.QueueText(std::string_view(text).substr(start, i - start));
        if (i < text.size()) input.QueueBackspace();
        start = i + 1;
    }
    m_session.StepFrame();
    return {};
}

StepOutcome GameDriver::Drag(int fromTile, int toTile) {
    platform::Engine& engine = m_session.Engine();
    Tile* from = FindPlayerTile(engine, fromTile);
    if (!from) return StepOutcome::Fail("no player tile " + std::to_string(fromTile));
    Tile* to = FindPlayerTile(engine, toTile);
    if (!to) return StepOutcome::Fail("no player tile " + std::to_string(toTile));
    platform::GameObject* tower = from->GetContainerObject();
    if (!tower) return StepOutcome::Fail("no tower stands on tile " + std::to_string(fromTile));
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return StepOutcome::Fail("no camera to drag through");

    glm::vec3 towerPosition = tower->GetTransform().GetPosition();
    glm::vec3 target = to->GetTransform().GetPosition();
    // The end point is projected at carrying height, because under a tilted camera the tile's own
    // ground point lies elsewhere on the screen.
    target.y = towerPosition.y + Grabber::kLiftHeight;  // the carried tower floats at this height
    glm::vec3 start = camera->WorldToScreenPoint(towerPosition);
    glm::vec3 end = camera->WorldToScreenPoint(target);
    if (start.z <= 0.0f || end.z <= 0.0f) return StepOutcome::Fail("tile is behind the camera");

    platform::InputService& input = m_session.Input();
    glm::vec2 a(start.x, start.y);
    glm::vec2 b(end.x, end.y);
    input.QueuePointerMove(a);
    input.QueuePointerDown(a);
    m_session.StepFrame();
    const Grabber* grabber = engine.FindObjectOfType<Grabber>();
    // Read after the press frame and before any movement. A failed pick-up is reported only at the
    // end, so the gesture still runs through and the pointer is not left down for the next step.
    bool picked = grabber && grabber->SelectedObject() == tower;
    for (int i = 1; i <= kDragMoveFrames; ++i) {
        // Runs from 1/12 to exactly 1, so the last move lands on the release point; at i = 3 the
        // pointer is a quarter of the way.
        float t = static_cast<float>(i) / kDragMoveFrames;
        input.QueuePointerMove(a + (b - a) * t);
        m_session.StepFrame();
    }
    m_session.StepFrames(kDragHoldFrames);
    input.QueuePointerUp(b);
    m_session.StepFrames(2);
    if (!picked) {
        return StepOutcome::Fail("the tower on tile " + std::to_string(fromTile) +
                                 " could not be picked up (dragging is off or something covers it)");
    }
    return {};
}

void GameDriver::Focus(bool hasFocus) { m_session.Engine().SetApplicationFocus(hasFocus); }

StepOutcome GameDriver::Away(double hours) {
    // The finite test is needed for NaN, which compares false with the limit and would otherwise
    // pass.
    if (!std::isfinite(hours) || std::fabs(hours) > kMaxAwayHours)
        return StepOutcome::Fail("away wants a number of hours from -100000 to 100000");
    platform::Engine& engine = m_session.Engine();
    engine.SetApplicationFocus(false);
    engine.SetApplicationPause(true);
    std::string error;
    // Fractions of an hour survive the conversion: 1.5 becomes 5400 s in clock ticks.
    const auto move = std::chrono::duration_cast<platform::WallClock::Clock::duration>(
        std::chrono::duration<double, std::ratio<3600>>(hours));
    // The clock moves after the old engine is gone and before the new one starts, so no running
    // game sees the jump. The engine reference above is dead from here on.
    if (!m_session.Restart(&error, [move] { platform::WallClock::Advance(move); }))
        return StepOutcome::Fail("coming back failed: " + error);
    if (!m_session.StepUntilInteractive()) return StepOutcome::Fail("after coming back the game offered no control to press");
    return {};
}

StepOutcome GameDriver::Store(const Json& values) {
    if (!values.is_object()) return StepOutcome::Fail("store wants an object of keys and values");
    platform::SettingsStore& store = m_session.Store();
    std::string errors;
    for (const auto& [key, value] : values.items()) {
        if (value.is_number_integer()) {
            // Unsigned values are compared as unsigned, since one above the signed 64-bit range
            // would turn negative if read as signed. So 2147483647 fits, while 3000000000 is
            // refused.
            bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) {
                errors += (errors.empty() ? "" : "; ") + Quoted(key) + " does not fit a 32-bit integer";
                continue;
            }
            store.SetInt(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else if (value.is_number()) {
            // Reached only by numbers written with a fraction or exponent, so 2.0 is stored as a
            // float where 2 is stored as an int.
            store.SetFloat(key, value.get<float>());
        } else if (value.is_string()) {
            store.SetString(key, value.get<std::string>());
        } else {
            errors += (errors.empty() ? "" : "; ") + Quoted(key) + " must be a number or a string";
        }
    }
    if (!errors.empty()) return StepOutcome::Fail(errors);
    return {};
}

StepOutcome GameDriver::Wait(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxWaitSeconds)
        return StepOutcome::Fail("wait wants seconds from 0 to 3600");
    // Rounds up to whole frames: 0.51 s is 30.6 frames and steps 31. The small subtraction keeps
    // floating-point noise just above a whole number from adding a frame.
    m_session.StepFrames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)));
    return {};
}

StepOutcome GameDriver::Frames(long long frames) {
    if (frames < 0 || frames > kMaxFrames) return StepOutcome::Fail("frames wants a count from 0 to 216000");
    m_session.StepFrames(static_cast<int>(frames));
    return {};
}

Json GameDriver::Dump() const {
    const GameContent& content = m_session.Config().content;
    // A game that supplies its own dump replaces the built-in one entirely.
    if (content.dump) return content.dump(m_session.Engine());
    return DumpState(m_session.Engine(), content.startupScene);
}

}  // namespace tarnhold::app
