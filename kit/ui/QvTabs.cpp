// Tab buttons and the tab group.

#include "framework/utilities/QvUtilities.h"
#include "kit/ui/QvOpenTabButton.h"
#include "kit/ui/QvTabManager.h"
#include "platform/core/GameObject.h"

namespace Quorvel::UI {

// Both listeners go into the _connections of QvUIButton, whose OnDisable clears them together with
// the click, so this class needs no OnDisable of its own.
void QvOpenTabButton::OnEnable() {
    QvUIButton::OnEnable();
    _connections.Listen<Events::QvUIButtonEvent>(this);
    _connections.Listen<Events::QvOpenTabButtonEvent>(this);
}

void QvOpenTabButton::SetTabPanelToActivate(platform::Ref<QvTabPanel> tabPanel) { _tabPanelToActive = tabPanel; }

void QvOpenTabButton::OnQvEvent(Events::QvOpenTabButtonEvent e) {
    // The event is heard by other tab buttons too; only the one it names acts.
    if (e.ButtonType.Get() != this) return;
    switch (e.Event) {
        case Events::QvOpenTabButtonEvents::Enable: EnableButton(); break;
        case Events::QvOpenTabButtonEvents::Disable: DisableButton(); break;
    }
}

void QvOpenTabButton::OnQvEvent(Events::QvUIButtonEvent e) {
    // Presses of other kinds of button leave the highlights alone. With tab buttons A, B and C
    // listening, a press of B selects B's highlight and deselects those of A and C.
    if (!dynamic_cast<QvOpenTabButton*>(e.ButtonType.Get())) return;
    Selection::QvSelectableObject* highlight = selectableObject.Get();
    if (!highlight) return;
    if (e.ButtonType.Get() == this) highlight->Select();
    else highlight->Deselect();
}

void QvTabManager::OnEnable() {
    QvUIPanel::OnEnable();
    _connections.Listen<Events::QvUIButtonEvent>(this);
    // The handle is kept so that OnDisable can stop the wait.
    _defaultTrigger = StartRoutine(TriggerDefaultAfterDelay());
}

void QvTabManager::OnDisable() {
    QvUIPanel::OnDisable();
    _connections.Clear();
    // A group disabled before its delay ran out does not press its default later, nor twice once
    // it is shown again.
    StopRoutine(_defaultTrigger);
    _defaultTrigger = {};
}

platform::Routine QvTabManager::TriggerDefaultAfterDelay() {
    co_await Utilities::QvUtilities::GetWaitForSeconds(defaultActiveButtonTriggerDelay);
    // Cleared before the press, because the wait is over: if the press leads to this group being
    // disabled, OnDisable then has no handle to the routine that is still running.
    _defaultTrigger = {};
    TriggerDefaultActiveButton();
}

void QvTabManager::TriggerDefaultActiveButton() {
    // Raises the event instead of calling OpenTab, so the manager opens the panel and the tab
    // buttons update their highlights, as after a real press.
    if (QvOpenTabButton* button = defaultActiveButton.Get()) Events::QvUIButtonEvent::Triggered(button);
}

void QvTabManager::OnQvEvent(Events::QvUIButtonEvent e) {
    auto* tabButton = dynamic_cast<QvOpenTabButton*>(e.ButtonType.Get());
    // A tab button without a panel leaves the open tab as it is.
    if (tabButton && tabButton->TabPanelToActive()) OpenTab(tabButton->TabPanelToActive());
}

void QvTabManager::OpenTab(platform::Ref<QvTabPanel> panel) {
    // The panel is shown even when it is not listed in tabPanels. A null panel opens nothing and
    // hides every listed one.
    if (QvTabPanel* open = panel.Get()) open->EnablePanel();
    for (const auto& entry : tabPanels) {
        QvTabPanel* other = entry.Get();
        if (other && other != panel.Get()) other->DisablePanel();
    }
}

void QvTabManager::AssignTabPanels() {
    tabPanels.clear();
    // Closed tabs are inactive objects, so the search has to include those. Clearing first keeps a
    // repeated call from listing a panel twice.
    for (QvTabPanel* panel : GetGameObject().GetComponentsInChildren<QvTabPanel>(true)) tabPanels.emplace_back(panel);
}

void QvTabManager::AssignTabButtons() {
    tabButtons.clear();
    for (QvOpenTabButton* button : GetGameObject().GetComponentsInChildren<QvOpenTabButton>(true))
        tabButtons.emplace_back(button);
}

}  // namespace Quorvel::UI
