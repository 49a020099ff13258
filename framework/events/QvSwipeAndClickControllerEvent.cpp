/*
 * Turns each command or report into a write to one shared record, followed by a raise through the
 * event manager. Each call sets the kind and the fields that belong to it, so the others still
 * hold values from earlier calls.
 */
#include "framework/events/QvSwipeAndClickControllerEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvSwipeAndClickControllerEvent QvSwipeAndClickControllerEvent::_e;

void QvSwipeAndClickControllerEvent::EnableClickToHold(bool state) {
    _e.Event = QvSwipeAndClickControllerEvents::EnableDisable;
    _e.Enable = state;
    QvEventManager::TriggerEvent(_e);
}

void QvSwipeAndClickControllerEvent::ChangeTag(std::string tag) {
    _e.Event = QvSwipeAndClickControllerEvents::ChangeTag;
    _e.Tag = std::move(tag);
    QvEventManager::TriggerEvent(_e);
}

void QvSwipeAndClickControllerEvent::Swipe(Events::SwipeType swipeType, platform::Ref<platform::GameObject> go, const glm::vec3& worldPos) {
    _e.Event = QvSwipeAndClickControllerEvents::Swipe;
    _e.SwipeType = swipeType;
    _e.SelectedObject = go;
    _e.WorldPosition = worldPos;
    QvEventManager::TriggerEvent(_e);
}

// SwipeType keeps the direction of the last swipe here, so it says nothing about a click.
void QvSwipeAndClickControllerEvent::Click(platform::Ref<platform::GameObject> go, const glm::vec3& worldPos) {
    _e.Event = QvSwipeAndClickControllerEvents::Click;
    _e.SelectedObject = go;
    _e.WorldPosition = worldPos;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
