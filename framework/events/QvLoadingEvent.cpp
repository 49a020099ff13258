/*
 * Stores the progress as given, without clamping it, in a shared record and then raises it.
 */
#include "framework/events/QvLoadingEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvLoadingEvent QvLoadingEvent::_e;

void QvLoadingEvent::UpdateProgress(float progress) {
    _e.Progress = progress;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
