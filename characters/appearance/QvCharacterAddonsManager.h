#pragma once
// Dresses one character model: shows exactly the add-ons its character wears (or, on a selection
// screen, the ones the player is looking at), with two rules on top: a hat with Id 0 (bare head)
// leaves the full hair, any other hat the short cut; a full torso hides the legs.
//
// Put it on the model's root with `CharacterData` and the nine handlers filled in. Without
// `listenCharacterManagerEvents` it shows the selected look of its character (a commander in the
// battle); with it, the look the character manager has loaded (the selection screen's preview).

#include "characters/appearance/QvCharacterAddonHandler.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvCharacterAddonsManagerEvent.h"
#include "framework/events/QvCharacterManagerEvent.h"
#include "platform/core/Component.h"

namespace Quorvel::Characters {

class QvCharacterAddonsManager : public platform::Component,
                                 public Events::IQvEventListener<Events::QvCharacterAddonsManagerEvent>,
                                 public Events::IQvEventListener<Events::QvCharacterManagerEvent> {
public:
    QvCharacterDataSo* CharacterData = nullptr;
    bool autoReplaceDefinitionsWithIds = true;
    QvCharacterHairsHandler hairHandler;
    QvCharacterEyeBrowsHandler eyeBrowsHandler;
    QvCharacterHatsHandler hatsHandler;
    QvCharacterGlassesHandler glassesHandler;
    QvCharacterBackPackHandler backPackHandler;
    QvCharacterGlovesHandler glovesHandler;
    QvCharacterTorsoHandler torsoHandler;
    QvCharacterLegsHandler legsHandler;
    QvCharacterShoesHandler shoesHandler;
    bool listenCharacterManagerEvents = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvCharacterAddonsManagerEvent e) override;
    void OnQvEvent(Events::QvCharacterManagerEvent e) override;

    /// The handler of a kind (nullptr for a value that is no kind).
    QvCharacterAddonHandler* Handler(QvCharacterAddonsType type);
    /// The add-on of that kind the model shows now, or nullptr.
    QvCharacterAddonSo* Worn(QvCharacterAddonsType type);

private:
    void ShowSelectedLook();
    void ShowLoadedLook();
    void RefreshLoadedData();
    /// Shows `addon` on its kind's handler; a hat also re-cuts the hair.
    void Show(QvCharacterDataSo* character, QvCharacterAddonsType type, QvCharacterAddonSo* addon);

    bool _definitionsReplaced = false;
};

}  // namespace Quorvel::Characters
