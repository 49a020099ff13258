/*
 * Shows and hides a panel on a key press, reading the panel's own active flag instead of keeping a
 * second copy that could fall out of step.
 */
#include "device/DiagnosticsOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace tarnhold {

DiagnosticsOverlay* DiagnosticsOverlay::Find() {
    platform::Engine* engine = platform::Engine::TryCurrent();
    return engine ? engine->FindObjectOfType<DiagnosticsOverlay>() : nullptr;
}

bool DiagnosticsOverlay::IsShown() const {
    const platform::GameObject* shown = panel.Get();
    return shown && shown->IsActiveSelf();
}

void DiagnosticsOverlay::SetShown(bool shown) {
    if (platform::GameObject* object = panel.Get()) object->SetActive(shown);
}

void DiagnosticsOverlay::Update() {
    // Without a panel IsShown gives false, and SetShown(true) then does nothing.
    if (platform::Input::GetKeyDown(toggleKey)) SetShown(!IsShown());
}

}  // namespace tarnhold
