/*
 * Forwards static input calls to the InputService of the current engine. Each call looks the
 * service up again through Service() and keeps no pointer, so a change of the current engine takes
 * effect at the next call.
 */
#include "platform/input/Input.h"

#include "platform/input/InputService.h"

namespace platform {

InputService* Input::Service() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindService<InputService>() : nullptr;
}

glm::vec2 Input::MousePosition() {
    InputService* s = Service();
    return s ? s->MousePosition() : glm::vec2{0.0f};
}
bool Input::GetMouseButtonDown(int button) { InputService* s = Service(); return s && s->GetMouseButtonDown(button); }
bool Input::GetMouseButton(int button) { InputService* s = Service(); return s && s->GetMouseButton(button); }
bool Input::GetMouseButtonUp(int button) { InputService* s = Service(); return s && s->GetMouseButtonUp(button); }
bool Input::GetKeyDown(Key key) { InputService* s = Service(); return s && s->GetKeyDown(key); }
bool Input::GetKey(Key key) { InputService* s = Service(); return s && s->GetKey(key); }
bool Input::GetKeyUp(Key key) { InputService* s = Service(); return s && s->GetKeyUp(key); }
float Input::GetAxis(std::string_view name) { InputService* s = Service(); return s ? s->GetAxis(name) : 0.0f; }
// Without a service the cursor counts as visible, the same as the service's own default, hence `!s
// ||` where the other bool reads use `s &&`.
bool Input::IsCursorVisible() { InputService* s = Service(); return !s || s->IsCursorVisible(); }
void Input::SetCursorVisible(bool visible) {
    if (InputService* s = Service()) s->SetCursorVisible(visible);
}

}  // namespace platform
