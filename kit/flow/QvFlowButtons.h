#pragma once
// Buttons whose presses the framework's level flow answers. They stand here, beside the flow that
// recognises them, so that the leaderboard and the character screens above the kit use them
// without the flow reaching up to those folders.

#include "framework/core/QvConstants.h"
#include "kit/ui/QvUIButton.h"

namespace Quorvel::Characters {
class QvCharacterDataSo;
}  // namespace Quorvel::Characters

namespace Quorvel::Flow {

/// Opens (Enable) or closes (anything else) the leaderboard panel through the level flow.
class QvLeaderboardButton : public UI::QvUIButton {
public:
    Core::QvConstants::Enums::ActivationType ActivationType = Core::QvConstants::Enums::ActivationType::None;
};

/// Selects a character and starts the level as a play button does. Only this very class counts as
/// one (a derived button does not).
class QvSelectCharacterButton : public UI::QvUIButton {
public:
    /// The character to select; unset selects the one loaded. A definition asset (lives for the process).
    Characters::QvCharacterDataSo* CharacterDataToSelect = nullptr;
    void SetCharacterDataToSelect(Characters::QvCharacterDataSo* character) { CharacterDataToSelect = character; }
};

}  // namespace Quorvel::Flow
