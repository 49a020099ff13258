/*
 * Two commands, switching and changing the tag, and two reports, selecting and releasing, share
 * one record and one listener list. A listener gets all four and has to sort them by EventType;
 * fields a call does not set are left from earlier ones.
 */
#include "framework/events/QvClickToSelectEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvClickToSelectEvent QvClickToSelectEvent::_e;

void QvClickToSelectEvent::EnableClickToSelect(bool state) {
    _e.EventType = ClickToSelectEventType::EnableDisable;
    _e.Enable = state;
    QvEventManager::TriggerEvent(_e);
}

void QvClickToSelectEvent::ChangeTag(std::string tag) {
    _e.EventType = ClickToSelectEventType::ChangeTag;
    _e.Tag = std::move(tag);
    QvEventManager::TriggerEvent(_e);
}

void QvClickToSelectEvent::OnSelection(platform::Ref<platform::GameObject> go) {
    _e.EventType = ClickToSelectEventType::OnSelection;
    _e.SceneObject = go;
    QvEventManager::TriggerEvent(_e);
}

void QvClickToSelectEvent::OnRelease(platform::Ref<platform::GameObject> go) {
    _e.EventType = ClickToSelectEventType::OnRelease;
    // Replaces the object of the last selection.
    _e.SceneObject = go;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
