/*
 * Copies the given value into the shared record and raises it; nothing is added up here.
 */
#include "framework/events/QvPointsEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvPointsEvent QvPointsEvent::_e;

void QvPointsEvent::UpdatePoints(std::int32_t pointsToUpdate) {
    _e.Points = pointsToUpdate;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
