/*
 * Shows a character's add-ons on its model by handing the chosen add-on of a kind to that kind's
 * handler. OnEnable points the handlers at the character's own definitions, registers the
 * listeners and then dresses the model; later events dress it again or switch a kind's holder on
 * or off. The selected look and the loaded look both go through Show, which keeps the cut of the
 * hair in step with the hat. Both read the character manager's current state, so the manager has
 * to be up to date before it sends an event.
 */
#include "characters/appearance/QvCharacterAddonsManager.h"

#include "characters/manager/QvCharacterManager.h"
#include "framework/core/QvDevelopment.h"
#include "framework/events/QvEventManager.h"
#include "platform/log/Log.h"

namespace Quorvel::Characters {
namespace {

using Events::QvCharacterAddonsManagerEvent;
using Events::QvCharacterManagerEvent;
using Kind = QvCharacterAddonsType;

// The order the looks are put on in: hair last, once the hat is known.
constexpr Kind kDressingOrder[] = {Kind::Glasses, Kind::Gloves, Kind::Hat,      Kind::Legs, Kind::Shoes,
                                   Kind::Torso,   Kind::BackPack, Kind::EyeBrows, Kind::Hair};

// A null hat is not a bare head: with no hat selected this returns false and the hair takes the
// short cut, while a hat of Id 0 gives the full one.
bool IsBareHead(const QvCharacterAddonSo* hat) { return hat && hat->Id() == 0; }

}  // namespace

// OnEnable and Show call through the result without a check, so a kind added to the enumeration
// needs a case here as well as a handler member.
QvCharacterAddonHandler* QvCharacterAddonsManager::Handler(QvCharacterAddonsType type) {
    switch (type) {
        case Kind::Torso: return &torsoHandler;
        case Kind::Legs: return &legsHandler;
        case Kind::Gloves: return &glovesHandler;
        case Kind::Hat: return &hatsHandler;
        case Kind::Glasses: return &glassesHandler;
        case Kind::BackPack: return &backPackHandler;
        case Kind::Hair: return &hairHandler;
        case Kind::Shoes: return &shoesHandler;
        case Kind::EyeBrows: return &eyeBrowsHandler;
    }
    return nullptr;
}

QvCharacterAddonSo* QvCharacterAddonsManager::Worn(QvCharacterAddonsType type) {
    QvCharacterAddonHandler* handler = Handler(type);
    return handler ? handler->Shown() : nullptr;
}

void QvCharacterAddonsManager::OnEnable() {
    // ShowPairs matches items by comparing definition pointers, so the pairs must point at the
    // character's own definitions before anything is shown. The flag keeps this to the first
    // enable.
    if (!_definitionsReplaced && autoReplaceDefinitionsWithIds) {
        for (Kind kind : kAllAddonKinds) Handler(kind)->ReplaceDefinitionsWithPlayerData(CharacterData);
        _definitionsReplaced = true;
    }
    // Listening starts before dressing, because the torso handler hides or shows the legs through
    // QvCharacterAddonsManagerEvent, which has to come back to this object's own OnQvEvent.
    Events::QvEventManager::AddListener<QvCharacterAddonsManagerEvent>(this);
    Events::QvEventManager::AddListener<QvCharacterManagerEvent>(this);
    if (!listenCharacterManagerEvents) {
        ShowSelectedLook();
    } else if (QvCharacterManager::Instance().LoadedCharacterData == CharacterData) {
        ShowLoadedLook();
    }
}

void QvCharacterAddonsManager::OnDisable() {
    Events::QvEventManager::RemoveListener<QvCharacterAddonsManagerEvent>(this);
    Events::QvEventManager::RemoveListener<QvCharacterManagerEvent>(this);
}

void QvCharacterAddonsManager::Show(QvCharacterDataSo* character, QvCharacterAddonsType type, QvCharacterAddonSo* addon) {
    if (type == Kind::Hat) {
        // The hair is cut to the hat first, so that putting a hat on shortens it at once.
        hairHandler.Select(character->GetSelectedAddon(Kind::Hair), character, IsBareHead(addon));
    }
    if (type == Kind::Hair) {
        hairHandler.Select(addon, character, IsBareHead(character->GetSelectedAddon(Kind::Hat)));
        return;
    }
    Handler(type)->Select(addon, character);
}

void QvCharacterAddonsManager::ShowSelectedLook() {
    QvCharacterManager& manager = QvCharacterManager::Instance();
    if (!CharacterData || manager.SelectedPlayerData != CharacterData) return;
    for (Kind kind : kDressingOrder) {
        // A kind the character has no add-on of is left as it stands. A kind it has, but with
        // nothing selected, goes on with a null add-on, for which ShowPairs hides all the items.
        if (!CharacterData->Contains(kind)) continue;
        Show(CharacterData, kind, CharacterData->GetSelectedAddon(kind));
    }
}

void QvCharacterAddonsManager::ShowLoadedLook() {
    QvCharacterDataSo* loaded = QvCharacterManager::Instance().LoadedCharacterData;
    if (!loaded) return;
    for (Kind kind : kDressingOrder) {
        if (!loaded->Contains(kind)) {
            if (Core::IsDevelopmentRun())
                platform::Log::Info("QvCharacterAddonsManager: character {} has no add-on of kind {}",
                                    loaded->CharacterData.Id, AddonKindName(kind));
            continue;
        }
        Show(loaded, kind, loaded->GetSelectedAddon(kind));
    }
}

void QvCharacterAddonsManager::RefreshLoadedData() {
    QvCharacterManager& manager = QvCharacterManager::Instance();
    if (!CharacterData || manager.LoadedCharacterData != CharacterData) return;
    // The whole look goes on first, so that the preview then replaces its own kind; the other way
    // round the look would overwrite it. A previewed hat also re-cuts the selected hair.
    ShowLoadedLook();
    // The add-on the screen is looking at shows as a preview, bought or not.
    if (QvCharacterAddonSo* preview = manager.LoadedCharacterAddon()) {
        if (preview->AddonType() == Kind::Hair)
            hairHandler.Select(preview, CharacterData, IsBareHead(CharacterData->GetSelectedAddon(Kind::Hat)));
        else
            Show(CharacterData, preview->AddonType(), preview);
    }
}

void QvCharacterAddonsManager::OnQvEvent(QvCharacterAddonsManagerEvent e) {
    if (e.CharacterData != CharacterData) return;
    QvCharacterAddonHandler* handler = Handler(e.AddonType);
    if (!handler) return;
    if (e.Event == Events::QvCharacterAddonsManagerEvents::EnableAddon)
        handler->EnableHolder();
    else
        handler->DisableHolder();
}

void QvCharacterAddonsManager::OnQvEvent(QvCharacterManagerEvent e) {
    switch (e.Event) {
        case Events::QvCharacterManagerEvents::RefreshUI:
            if (listenCharacterManagerEvents) RefreshLoadedData(); else ShowSelectedLook();
            break;
        case Events::QvCharacterManagerEvents::SelectCharacter:
            // ShowSelectedLook compares SelectedPlayerData again, so the model is dressed only if
            // the manager stored the new selection before sending this event.
            if (e.CharacterData == CharacterData) ShowSelectedLook();
            break;
        default: break;
    }
}

}  // namespace Quorvel::Characters
