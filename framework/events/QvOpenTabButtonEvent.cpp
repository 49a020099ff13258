/*
 * Both calls set the kind and the button in one shared record before raising it, so neither field
 * is left over from an earlier call.
 */
#include "framework/events/QvOpenTabButtonEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvOpenTabButtonEvent QvOpenTabButtonEvent::_e;

void QvOpenTabButtonEvent::Enable(platform::Ref<UI::QvOpenTabButton> buttonType) {
    _e.Event = QvOpenTabButtonEvents::Enable;
    _e.ButtonType = buttonType;
    QvEventManager::TriggerEvent(_e);
}

void QvOpenTabButtonEvent::Disable(platform::Ref<UI::QvOpenTabButton> buttonType) {
    _e.Event = QvOpenTabButtonEvents::Disable;
    _e.ButtonType = buttonType;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
