/*
 * Publishes the chosen gender as given, Gender::None included, and keeps it in the shared record.
 */
#include "framework/events/QvGenderSelectionEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvGenderSelectionEvent QvGenderSelectionEvent::_e;

void QvGenderSelectionEvent::SelectGender(Events::Gender gender) {
    _e.SelectedGender = gender;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
