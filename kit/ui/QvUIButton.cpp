/*
 * Turns clicks on the interface button into QvUIButtonEvent: OnEnable connects the click to
 * Execute, which raises the event with this object, and OnDisable drops that connection along with
 * those added by subclasses.
 */
#include "kit/ui/QvUIButton.h"

#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvKitChecks.h"
#include "platform/core/GameObject.h"

namespace Quorvel::UI {

void QvUIButton::OnEnable() {
    if (!button) button = GetComponent<platform::Button>();
    if (platform::Button* target = button.Get()) _connections.Connect(*target, [this] { Execute(); });
    else Core::ReportMissingReference(*this, "button", _reportedMissing);
}

void QvUIButton::OnDisable() { _connections.Clear(); }

void QvUIButton::ActivateButton(bool state) {
    if (platform::Button* target = button.Get()) target->SetInteractable(state);
}

// Switches the whole object, while ActivateButton leaves it active and changes only the
// interactable flag.
void QvUIButton::EnableButton(bool state) { GetGameObject().SetActive(state); }

void QvUIButton::EnableButton() { EnableButton(true); }

void QvUIButton::DisableButton() { EnableButton(false); }

void QvUIButton::Execute() { Events::QvUIButtonEvent::Triggered(this); }

}  // namespace Quorvel::UI
