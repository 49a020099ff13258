/*
 * Collects the accepted name and chosen gender into a stored profile and closes the panel once
 * that is done. The inputs are not passed in: SaveData and the submit check read the static
 * UserName and SelectedGender, which the two selection components set before raising the check
 * event. Button and profile events are heard only between OnEnable and OnDisable.
 */
#include "leaderboard/profile/QvUserData.h"

#include "framework/core/QvConstants.h"
#include "leaderboard/profile/QvGenderSelection.h"
#include "leaderboard/profile/QvUsernameSelection.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

namespace Quorvel::Systems::Leaderboard {

namespace {
constexpr std::string_view kKey = Core::QvConstants::QvData::QvPrefs::UserData;
}  // namespace

std::string QvUserData::UserData() { return platform::StoredSettings::GetString(kKey); }

std::optional<QvUserDataStr> QvUserData::GetUserData() { return UserDataFromJson(UserData()); }

void QvUserData::SaveData() {
    if (QvUsernameSelection::UserName.empty()) {
        platform::Log::Error("Username Must Not Be Empty");
        return;
    }
    if (QvGenderSelection::SelectedGender == Gender::None) {
        platform::Log::Error("No Gender Selected");
        return;
    }
    SaveData(QvUserDataStr{QvUsernameSelection::UserName, QvGenderSelection::SelectedGender, LocalNowTicks()});
}

void QvUserData::SaveData(const QvUserDataStr& userData) { platform::StoredSettings::SetString(kKey, UserDataToJson(userData)); }

void QvUserData::CheckSubmitButtonInteraction() {
    // Applies the same two conditions as SaveData() below the button, so a change to one belongs
    // in both.
    if (QvUserDataSubmitButton* submit = submitButton.Get())
        submit->ActivateButton(!QvUsernameSelection::UserName.empty() && QvGenderSelection::SelectedGender != Gender::None);
}

void QvUserData::DisablePanel() {
    if (Effects::QvDoScale* scale = doScale.Get()) {
        platform::Ref<QvUserData> self(this);
        // The panel closes when the scale-out reports its end, and the Ref covers a panel
        // destroyed meanwhile. The call is qualified because the override would start the
        // scale-out again.
        scale->ScaleOut([self] {
            if (QvUserData* panel = self.Get()) panel->QvUIPanel::DisablePanel();
        });
        return;
    }
    QvUIPanel::DisablePanel();
}

void QvUserData::OnEnable() {
    QvUIPanel::OnEnable();
    _connections.Listen<Events::QvUserDataEvent>(this);
    _connections.Listen<Events::QvUIButtonEvent>(this);
    // With a readable profile stored, the panel closes through the base class, skipping the
    // scale-out; a damaged record counts as none and leaves it open.
    if (GetUserData()) QvUIPanel::DisablePanel();
}

void QvUserData::OnDisable() {
    QvUIPanel::OnDisable();
    _connections.Clear();
}

void QvUserData::OnQvEvent(Events::QvUserDataEvent e) {
    if (e.Event == Events::QvUserDataEvents::CheckSubmitButtonInteraction) CheckSubmitButtonInteraction();
    else if (e.Event == Events::QvUserDataEvents::SaveData) SaveData(e.UserData);
}

void QvUserData::OnQvEvent(Events::QvUIButtonEvent e) {
    // Button events arrive for other buttons too, such as the gender ones; the cast picks out the
    // submit button by type.
    if (!dynamic_cast<QvUserDataSubmitButton*>(e.ButtonType.Get())) return;
    SaveData();
    DisablePanel();
}

}  // namespace Quorvel::Systems::Leaderboard
