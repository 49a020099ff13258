/*
 * Puts the given button reference into the shared record, then raises it through the event
 * manager.
 */
#include "framework/events/QvUIButtonEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvUIButtonEvent QvUIButtonEvent::_e;

void QvUIButtonEvent::Triggered(platform::Ref<UI::QvUIButton> buttonType) {
    _e.ButtonType = buttonType;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
