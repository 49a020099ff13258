/*
 * Both calls overwrite the whole shared record before publishing it, so nothing from an earlier
 * request carries over.
 */
#include "framework/events/QvCharacterAddonsManagerEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvCharacterAddonsManagerEvent QvCharacterAddonsManagerEvent::_e;

void QvCharacterAddonsManagerEvent::EnableAddon(QvCharacterAddonsType addonToEnable, Characters::QvCharacterDataSo* characterData) {
    _e.Event = QvCharacterAddonsManagerEvents::EnableAddon;
    _e.AddonType = addonToEnable;
    // A null character is passed on as is; listeners have to allow for it.
    _e.CharacterData = characterData;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterAddonsManagerEvent::DisableAddon(QvCharacterAddonsType addonToDisable, Characters::QvCharacterDataSo* characterData) {
    _e.Event = QvCharacterAddonsManagerEvents::DisableAddon;
    _e.AddonType = addonToDisable;
    _e.CharacterData = characterData;
    // Delivery is synchronous: the listeners have run by the time this returns.
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
