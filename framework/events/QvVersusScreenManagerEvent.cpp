/*
 * Sends four commands through one shared record. Enabling a side also fills that side's own field,
 * a pointer for the player and a number for the opponent. Showing or hiding the screen touches
 * neither, so both fields matter only for their own kind.
 */
#include "framework/events/QvVersusScreenManagerEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvVersusScreenManagerEvent QvVersusScreenManagerEvent::_e;

void QvVersusScreenManagerEvent::EnableVsScreen() {
    _e.Event = QvVersusScreenManagerEvents::Enable;
    QvEventManager::TriggerEvent(_e);
}

void QvVersusScreenManagerEvent::DisableVsScreen() {
    _e.Event = QvVersusScreenManagerEvents::Disable;
    QvEventManager::TriggerEvent(_e);
}

void QvVersusScreenManagerEvent::EnablePlayerObject(Characters::QvCharacterDataSo* characterData) {
    _e.Event = QvVersusScreenManagerEvents::EnablePlayerObject;
    _e.CharacterData = characterData;
    QvEventManager::TriggerEvent(_e);
}

void QvVersusScreenManagerEvent::EnableOpponentObject(std::int32_t id) {
    _e.Event = QvVersusScreenManagerEvents::EnableOpponentObject;
    _e.CharacterId = id;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
