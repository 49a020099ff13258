/*
 * Sends time commands through one shared record; the durations are passed on as given, without
 * range checks.
 */
#include "framework/events/QvGlobalTimeManagerEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvGlobalTimeManagerEvent QvGlobalTimeManagerEvent::_e;

void QvGlobalTimeManagerEvent::DoSlowMotion(float stopTimeAfter, float normalizeTime) {
    _e.Event = GlobalTimeEvents::DoSlowMotion;
    _e.StopTimeAfter = stopTimeAfter;
    _e.NormalizeTime = normalizeTime;
    QvEventManager::TriggerEvent(_e);
}

// StopTimeAfter is not reset: after DoSlowMotion(2, 1), DoFastMotion(3) still carries
// StopTimeAfter 2.
void QvGlobalTimeManagerEvent::DoFastMotion(float normalizeTime) {
    _e.Event = GlobalTimeEvents::DoFastMotion;
    _e.NormalizeTime = normalizeTime;
    QvEventManager::TriggerEvent(_e);
}

void QvGlobalTimeManagerEvent::DoRealTime() {
    _e.Event = GlobalTimeEvents::DoRealTime;
    // Clears the value of the last slow or fast motion; StopTimeAfter keeps its own.
    _e.NormalizeTime = 0.0f;
    QvEventManager::TriggerEvent(_e);
}

void QvGlobalTimeManagerEvent::StopTime() {
    _e.Event = GlobalTimeEvents::StopTime;
    _e.NormalizeTime = 0.0f;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
