#pragma once
// The profile panel: a name and a gender, chosen once. The submit button is interactable exactly
// while an accepted name and a gender stand; submitting stores the profile under "QvUserData" and
// closes the panel, which from then on closes itself whenever it is opened.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "framework/events/QvUserDataEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/effects/QvDoScale.h"
#include "kit/ui/QvUIButton.h"
#include "kit/ui/QvUIPanel.h"
#include "leaderboard/profile/QvUserDataStore.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>

namespace Quorvel::Systems::Leaderboard {

/// The profile panel's submit button.
class QvUserDataSubmitButton : public UI::QvUIButton {};

class QvUserData : public UI::QvUIPanel,
                   public Events::IQvEventListener<Events::QvUserDataEvent>,
                   public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    platform::Ref<QvUserDataSubmitButton> submitButton;
    /// Optional: plays its scale-out before the panel closes.
    platform::Ref<Effects::QvDoScale> doScale;

    /// The stored text ("QvUserData"); empty when there is none.
    static std::string UserData();
    /// The stored profile; nothing when the text is absent, empty or damaged.
    static std::optional<QvUserDataStr> GetUserData();
    /// Stores a profile of the accepted name, the chosen gender and the local time now, when both
    /// stand; otherwise stores nothing and says why in the log.
    static void SaveData();
    static void SaveData(const QvUserDataStr& userData);

    void CheckSubmitButtonInteraction();
    void DisablePanel() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvUserDataEvent e) override;
    void OnQvEvent(Events::QvUIButtonEvent e) override;

private:
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Systems::Leaderboard
