#pragma once
// Static reads of the current engine's InputService, for game code:
//
//   if (Input::GetMouseButtonDown(0)) Pick(Input::MousePosition());
//
// Without an engine or without an InputService every read is neutral (false, 0, the origin) and
// setters do nothing, so headless tools that never add input still run.

#include "platform/input/Key.h"

#include <glm/glm.hpp>

#include <string_view>

namespace platform {

class InputService;

class Input {
public:
    /// Pointer position in screen pixels (top-left origin, +y down).
    static glm::vec2 MousePosition();
    /// Button 0 primary, 1 right, 2 middle. A primary press the interface claimed reads false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    /// "Horizontal" or "Vertical": -1, 0 or 1 (see InputService::GetAxis).
    static float GetAxis(std::string_view name);
    static bool IsCursorVisible();
    static void SetCursorVisible(bool visible);

    /// The current engine's input service, or nullptr.
    static InputService* Service();
};

}  // namespace platform
