/*
 * Fills the one shared record with the text and position, then hands it to the event manager.
 */
#include "framework/events/QvHitTextEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvHitTextEvent QvHitTextEvent::_e;

void QvHitTextEvent::Trigger(std::string text, const glm::vec3& pos) {
    _e.Text = std::move(text);
    _e.Pos = pos;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
