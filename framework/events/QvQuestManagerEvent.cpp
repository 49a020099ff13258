/*
 * Raises a request that carries no data beyond its kind, reusing one shared record each time.
 */
#include "framework/events/QvQuestManagerEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvQuestManagerEvent QvQuestManagerEvent::_e;

void QvQuestManagerEvent::CheckClaimableQuests() {
    _e.Event = QvQuestManagerEvents::CheckClaimableQuests;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
