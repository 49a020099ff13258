/*
 * Trigger sets both fields of one shared record before handing it to QvEventManager, so nothing
 * carries over from an earlier call.
 */
#include "framework/events/ColliderHandlerEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

ColliderHandlerEvent ColliderHandlerEvent::e;

void ColliderHandlerEvent::Trigger(platform::Ref<platform::GameObject> go, ColliderHandlerEventType eventType) {
    e.eventType = eventType;
    e.obj = go;
    QvEventManager::TriggerEvent(e);
}

}  // namespace Quorvel::Events
