#pragma once
// The selection screen's buttons. A press raises QvUIButtonEvent with the button (as every framework
// button does); the character manager recognises the button by its class and carries out what it
// names. Tab buttons only open their tab.

#include "characters/data/QvCharacterDataSo.h"
#include "kit/flow/QvFlowButtons.h"
#include "kit/ui/QvOpenTabButton.h"
#include "kit/ui/QvUIButton.h"

namespace Quorvel::Characters {

/// Shows a character on the screen (and selects it right away with AutoSelectIfUnlocked).
class QvLoadCharacterButton : public UI::QvUIButton {
public:
    bool AutoSelectIfUnlocked = false;
    QvCharacterDataSo* CharacterDataToLoad = nullptr;
    void SetCharacterDataToLoad(QvCharacterDataSo* character) { CharacterDataToLoad = character; }
};

/// Makes a character (the loaded one when none is set) the player's. One class with the flow's: a
/// press selects the character here and starts the level there, as a play button does.
using QvSelectCharacterButton = Flow::QvSelectCharacterButton;

/// Shows an add-on on the loaded character (and wears it right away when it is unlocked).
class QvLoadCharacterAddonButton : public UI::QvUIButton {
public:
    bool AutoSelectIfUnlocked = true;
    QvCharacterAddonSo* CharacterAddonDataToLoad = nullptr;
    void SetCharacterAddonDataToLoad(QvCharacterAddonSo* addon) { CharacterAddonDataToLoad = addon; }
};

/// Wears an add-on (the loaded one when none is set).
class QvSelectCharacterAddonButton : public UI::QvUIButton {
public:
    QvCharacterAddonSo* CharacterAddonDataToSelect = nullptr;
    void SetCharacterAddonDataToSelect(QvCharacterAddonSo* addon) { CharacterAddonDataToSelect = addon; }
};

class QvOpenCharacterSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenTorsoSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenLegsSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenGlovesSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenHatSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenGlassesSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenBackPackSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenHairSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenShoeSelectionTabButton : public UI::QvOpenTabButton {};
class QvOpenEyeBrowsSelectionTabButton : public UI::QvOpenTabButton {};

}  // namespace Quorvel::Characters
