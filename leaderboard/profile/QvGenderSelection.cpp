/*
 * Turns a click on a gender button into a QvGenderSelectionEvent, which this component also
 * listens for. Handling that event updates the shared choice and the markers, so a selection
 * raised elsewhere has the same effect as a click.
 */
#include "leaderboard/profile/QvGenderSelection.h"

#include "framework/events/QvUserDataEvent.h"

namespace Quorvel::Systems::Leaderboard {

Gender QvGenderSelection::SelectedGender = Gender::None;

void QvGenderSelection::OnEnable() {
    _connections.Listen<Events::QvUIButtonEvent>(this);
    _connections.Listen<Events::QvGenderSelectionEvent>(this);
}

void QvGenderSelection::OnDisable() { _connections.Clear(); }

void QvGenderSelection::OnQvEvent(Events::QvUIButtonEvent e) {
    if (auto* button = dynamic_cast<QvGenderSelectionButton*>(e.ButtonType.Get()))
        Events::QvGenderSelectionEvent::SelectGender(button->SelectGender);
}

void QvGenderSelection::OnQvEvent(Events::QvGenderSelectionEvent e) {
    SelectedGender = e.SelectedGender;
    if (platform::GameObject* male = maleSelection.Get()) male->SetActive(SelectedGender == Gender::Male);
    if (platform::GameObject* female = femaleSelection.Get()) female->SetActive(SelectedGender == Gender::Female);
    // Must follow the assignment above, because the panel's check reads SelectedGender.
    Events::QvUserDataEvent::CheckSubmitButtonInteraction();
}

}  // namespace Quorvel::Systems::Leaderboard
