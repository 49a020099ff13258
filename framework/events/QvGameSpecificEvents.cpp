/*
 * Publishes the given game state as a record of its own type, delivered before Trigger returns.
 */
#include "framework/events/QvGameSpecificEvents.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvGameSpecificEvents::GameEvents QvGameSpecificEvents::GameEvents::e;

void QvGameSpecificEvents::GameEvents::Trigger(Core::QvConstants::Enums::GameEvents gameEvents) {
    e.gameEvents = gameEvents;
    QvEventManager::TriggerEvent(e);
}

}  // namespace Quorvel::Events
