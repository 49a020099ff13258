/*
 * Writes the state into the one shared record before passing that record to the event manager.
 */
#include "framework/events/QvLevelStateEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvLevelStateEvent QvLevelStateEvent::_e;

void QvLevelStateEvent::Trigger(QvLevelState state) {
    _e.State = state;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
