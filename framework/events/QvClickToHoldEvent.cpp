/*
 * Each command sets Event and its own field of one shared record, then publishes a copy. The other
 * two fields keep earlier values, so listeners must go by Event.
 */
#include "framework/events/QvClickToHoldEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvClickToHoldEvent QvClickToHoldEvent::_e;

void QvClickToHoldEvent::EnableClickToHold(bool state) {
    _e.Event = ClickToHoldEvents::EnableDisable;
    _e.Enable = state;
    QvEventManager::TriggerEvent(_e);
}

void QvClickToHoldEvent::ChangeTag(std::string tag) {
    _e.Event = ClickToHoldEvents::ChangeTag;
    // Moved, since tag is already this function's own copy.
    _e.Tag = std::move(tag);
    QvEventManager::TriggerEvent(_e);
}

void QvClickToHoldEvent::ReplaceObject(platform::Ref<platform::GameObject> obj) {
    _e.Event = ClickToHoldEvents::ReplaceObject;
    _e.SceneObject = obj;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
