/*
 * Checks a typed name and publishes it through the static UserName, which the profile panel reads.
 * The first failing check wins, so "a 1" reports the space and not the digit.
 */
#include "leaderboard/profile/QvUsernameSelection.h"

#include "framework/events/QvUserDataEvent.h"
#include "framework/utilities/QvUtilities.h"
#include "platform/core/GameObject.h"

#include <optional>

namespace Quorvel::Systems::Leaderboard {

std::string QvUsernameSelection::UserName;

void QvUsernameSelection::SetUsername(std::string_view username) {
    using Utilities::QvUtilities;
    std::optional<std::string_view> message;
    if (username.empty()) message = kEmpty;
    else if (QvUtilities::ContainSpaces(username)) message = kSpaces;
    else if (!QvUtilities::StartsWithLetter(username)) message = kStartLetter;
    else if (!QvUtilities::ContainOnlyLetters(username)) message = kOnlyLetters;

    if (platform::Text* text = infoText.Get()) {
        if (message) text->SetText(std::string(*message));
        text->GetGameObject().SetActive(message.has_value());
    }
    // A rejected text leaves the name alone: typing "Mia2" after "Mia" keeps "Mia". The assignment
    // comes before the event, whose listener reads it.
    if (!message) UserName = std::string(username);
    Events::QvUserDataEvent::CheckSubmitButtonInteraction();
}

}  // namespace Quorvel::Systems::Leaderboard
