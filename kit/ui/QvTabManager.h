#pragma once
// A tab group: one of its tab panels is open at a time. A press of a tab button that names a panel
// opens that panel and hides the others; `defaultActiveButtonTriggerDelay` seconds after the group
// is shown, its default tab button is pressed for the player (which also highlights it).

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/ui/QvOpenTabButton.h"
#include "kit/ui/QvTabPanel.h"
#include "kit/ui/QvUIPanel.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <vector>

namespace Quorvel::UI {

class QvTabManager : public QvUIPanel, public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    std::vector<platform::Ref<QvOpenTabButton>> tabButtons;
    std::vector<platform::Ref<QvTabPanel>> tabPanels;
    platform::Ref<QvOpenTabButton> defaultActiveButton;  ///< optional
    float defaultActiveButtonTriggerDelay = 1.0f;         ///< seconds of game time after showing

    void OnEnable() override;
    void OnDisable() override;

    /// Raises QvUIButtonEvent for the default tab button as if it had been pressed.
    virtual void TriggerDefaultActiveButton();
    /// Shows `panel` and hides every other entry of tabPanels.
    virtual void OpenTab(platform::Ref<QvTabPanel> panel);
    /// Authoring: fill tabPanels / tabButtons with every such component below the manager
    /// (inactive ones included).
    virtual void AssignTabPanels();
    virtual void AssignTabButtons();
    void OnQvEvent(Events::QvUIButtonEvent e) override;

private:
    platform::Routine TriggerDefaultAfterDelay();

    Core::QvSubscriptions _connections;
    platform::RoutineHandle _defaultTrigger;
};

}  // namespace Quorvel::UI
