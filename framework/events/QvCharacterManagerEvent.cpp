/*
 * Turns each command into a record and hands it to the bus, which calls the listeners before the
 * command returns. All commands write the same static record and set only Event and the fields
 * they take, so the rest keep the values of earlier commands. The forms without a character or
 * add-on therefore go out with whichever one was named last, or null if none was.
 */
#include "framework/events/QvCharacterManagerEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvCharacterManagerEvent QvCharacterManagerEvent::_e;

// CharacterData is left alone: after LoadCharacter(hero, false), LoadCharacter(true) publishes
// hero again, now with AutoSelect true.
void QvCharacterManagerEvent::LoadCharacter(bool autoSelectIfUnlocked) {
    _e.Event = QvCharacterManagerEvents::LoadCharacter;
    _e.AutoSelect = autoSelectIfUnlocked;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::LoadCharacter(Characters::QvCharacterDataSo* characterToLoad, bool autoSelectIfUnlocked) {
    _e.Event = QvCharacterManagerEvents::LoadCharacter;
    _e.CharacterData = characterToLoad;
    _e.AutoSelect = autoSelectIfUnlocked;
    QvEventManager::TriggerEvent(_e);
}

// AutoSelect also stays as the last load or unlock left it, so it means nothing for a select
// command.
void QvCharacterManagerEvent::SelectCharacter() {
    _e.Event = QvCharacterManagerEvents::SelectCharacter;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::SelectCharacter(Characters::QvCharacterDataSo* characterToSelect) {
    _e.Event = QvCharacterManagerEvents::SelectCharacter;
    _e.CharacterData = characterToSelect;
    QvEventManager::TriggerEvent(_e);
}

// The character of an earlier command travels along; nothing here checks that the add-on fits it.
void QvCharacterManagerEvent::LoadAddon(Characters::QvCharacterAddonSo* addonToLoad, bool autoSelectIfUnlocked) {
    _e.Event = QvCharacterManagerEvents::LoadAddon;
    _e.CharacterAddon = addonToLoad;
    _e.AutoSelect = autoSelectIfUnlocked;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::SelectAddon() {
    _e.Event = QvCharacterManagerEvents::SelectAddon;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::SelectAddon(Characters::QvCharacterAddonSo* addonToSelect) {
    _e.Event = QvCharacterManagerEvents::SelectAddon;
    _e.CharacterAddon = addonToSelect;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::UnlockCharacter(bool autoSelectOnUnlock) {
    _e.Event = QvCharacterManagerEvents::UnlockCharacter;
    _e.AutoSelect = autoSelectOnUnlock;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::UnlockCharacter(Characters::QvCharacterDataSo* characterToUnlock, bool autoSelectOnUnlock) {
    _e.Event = QvCharacterManagerEvents::UnlockCharacter;
    _e.CharacterData = characterToUnlock;
    _e.AutoSelect = autoSelectOnUnlock;
    QvEventManager::TriggerEvent(_e);
}

// Refers to the add-on last put in the record, whether by a load, a select or an unlock.
void QvCharacterManagerEvent::UnlockAddon(bool autoSelectOnUnlock) {
    _e.Event = QvCharacterManagerEvents::UnlockAddon;
    _e.AutoSelect = autoSelectOnUnlock;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::UnlockAddon(Characters::QvCharacterAddonSo* addonToUnlock, bool autoSelectOnUnlock) {
    _e.Event = QvCharacterManagerEvents::UnlockAddon;
    _e.CharacterAddon = addonToUnlock;
    _e.AutoSelect = autoSelectOnUnlock;
    QvEventManager::TriggerEvent(_e);
}

// Only Event changes, here and in the two commands that follow; the other fields are leftovers.
void QvCharacterManagerEvent::SyncData() {
    _e.Event = QvCharacterManagerEvents::SyncData;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::RefreshUI() {
    _e.Event = QvCharacterManagerEvents::RefreshUI;
    QvEventManager::TriggerEvent(_e);
}

void QvCharacterManagerEvent::LoadData() {
    _e.Event = QvCharacterManagerEvents::LoadData;
    QvEventManager::TriggerEvent(_e);
}

// Names a kind, not one add-on: CharacterAddon still points to the last add-on given, which may be
// of another kind. AddonType is written nowhere else and is 0 before the first call.
void QvCharacterManagerEvent::LoadAddonData(QvCharacterAddonsType addonType, bool autoSelectIfUnlocked) {
    _e.Event = QvCharacterManagerEvents::LoadAddonData;
    _e.AddonType = addonType;
    _e.AutoSelect = autoSelectIfUnlocked;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
