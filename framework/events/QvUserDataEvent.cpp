/*
 * Raises two kinds of request through one shared record: a save replaces the profile held there,
 * while the submit check leaves the last one in place.
 */
#include "framework/events/QvUserDataEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvUserDataEvent QvUserDataEvent::_e;

void QvUserDataEvent::SaveData(QvUserDataStr userData) {
    _e.Event = QvUserDataEvents::SaveData;
    _e.UserData = std::move(userData);
    QvEventManager::TriggerEvent(_e);
}

void QvUserDataEvent::CheckSubmitButtonInteraction() {
    _e.Event = QvUserDataEvents::CheckSubmitButtonInteraction;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
