/*
 * Routes quest panel button presses to the quest panel. Listening lasts from OnEnable to
 * OnDisable; a matching press then takes the same path as a direct call to open or close.
 */
#include "meta/questpanel/QvQuestUIManager.h"

#include "framework/events/QvEventManager.h"
#include "meta/questpanel/QvQuestPanelButton.h"
#include "platform/log/Log.h"

namespace Quorvel::Systems::Quest {

void QvQuestUIManager::EnableQuestPanel() {
    if (QvQuestPanel* panel = questPanel.Get()) panel->EnablePanel();
    else platform::Log::Error("{}: no quest panel to open", Describe());
}

void QvQuestUIManager::DisableQuestPanel() {
    if (QvQuestPanel* panel = questPanel.Get()) panel->DisablePanel();
}

void QvQuestUIManager::OnEnable() { Events::QvEventStartListening<Events::QvUIButtonEvent>(this); }

void QvQuestUIManager::OnDisable() { Events::QvEventStopListening<Events::QvUIButtonEvent>(this); }

void QvQuestUIManager::OnQvEvent(Events::QvUIButtonEvent e) {
    // The event type is shared by other UI buttons; for those, and for a null button, the cast
    // gives null.
    const auto* button = dynamic_cast<const QvQuestPanelButton*>(e.ButtonType.Get());
    if (!button) return;
    if (button->Action == ButtonAction::OpenPanel) EnableQuestPanel();
    else if (button->Action == ButtonAction::ClosePanel) DisableQuestPanel();
}

}  // namespace Quorvel::Systems::Quest
