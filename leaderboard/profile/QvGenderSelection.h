#pragma once
// Gender on the profile panel: the two gender buttons raise QvGenderSelectionEvent through this
// component, which remembers the choice, marks it, and asks the panel to re-check its submit button.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvGenderSelectionEvent.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/ui/QvUIButton.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Quorvel::Systems::Leaderboard {

using Events::Gender;

/// A gender button of the profile panel.
class QvGenderSelectionButton : public UI::QvUIButton {
public:
    Gender SelectGender = Gender::Male;
};

class QvGenderSelection : public platform::Component,
                          public Events::IQvEventListener<Events::QvUIButtonEvent>,
                          public Events::IQvEventListener<Events::QvGenderSelectionEvent> {
public:
    /// The current choice, shared by every instance; None at start.
    static Gender SelectedGender;

    platform::Ref<platform::GameObject> maleSelection;    ///< shown only while Male is chosen
    platform::Ref<platform::GameObject> femaleSelection;  ///< shown only while Female is chosen

    /// Sets SelectedGender without touching the markers.
    static void SelectGender(Gender gender) { SelectedGender = gender; }

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvUIButtonEvent e) override;
    void OnQvEvent(Events::QvGenderSelectionEvent e) override;

private:
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Systems::Leaderboard
