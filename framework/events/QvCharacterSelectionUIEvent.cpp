/*
 * Publishes open and close requests for the panel; the record holds only the command, so a
 * repeated request is delivered again like the first.
 */
#include "framework/events/QvCharacterSelectionUIEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvCharacterSelectionUIEvent QvCharacterSelectionUIEvent::_e;

void QvCharacterSelectionUIEvent::EnableCharacterSelectionPanel() {
    _e.Event = QvCharacterSelectionUIEvents::Enable;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterSelectionUIEvent::DisableCharacterSelectionPanel() {
    _e.Event = QvCharacterSelectionUIEvents::Disable;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
