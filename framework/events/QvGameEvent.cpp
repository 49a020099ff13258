/*
 * Publishes named events; the bus gets a copy, so a nested Trigger cannot change the name
 * mid-delivery.
 */
#include "framework/events/QvGameEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvGameEvent QvGameEvent::_e;

void QvGameEvent::Trigger(std::string eventName) {
    _e._eventName = std::move(eventName);
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
