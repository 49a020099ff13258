#pragma once
// The name field of the profile panel. SetUsername is bound to the field's text changes; the first
// failing check shows its message in infoText and keeps the last accepted name, so a rejected
// entry after a good one leaves the submit button usable with the good one.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace Quorvel::Systems::Leaderboard {

class QvUsernameSelection : public platform::Component {
public:
    /// The four messages, in the order of the checks.
    static constexpr std::string_view kEmpty = "Username Can't Be Empty";
    static constexpr std::string_view kSpaces = "Username Shouldn't Contain Spaces";
    static constexpr std::string_view kStartLetter = "Username Must Start With A Letter";
    static constexpr std::string_view kOnlyLetters = "Username Must Only Contain Letters.";

    /// The last accepted name, shared by every instance; empty until one is accepted.
    static std::string UserName;

    /// Shows the validation messages; shown only while a message stands.
    platform::Ref<platform::Text> infoText;

    void SetUsername(std::string_view username);
};

}  // namespace Quorvel::Systems::Leaderboard
