/*
 * Carries a button press to the selection panel in two steps: a press of the panel button becomes
 * an enable or disable event, and the handler of that event shows or hides the panel.
 */
#include "characters/ui/QvCharacterSelectionPanel.h"

namespace Quorvel::Characters {

// Pure virtual in the header, yet derived destructors call it, so it needs a body.
QvCharacterBase::~QvCharacterBase() = default;

void QvCharacterSelectionPanelButton::Execute() {
    // The flip comes before the press is raised, so listeners read the new state: starting from
    // OpenPanel true, a toggle's first press closes.
    if (ToggleButton) OpenPanel = !OpenPanel;
    UI::QvUIButton::Execute();
}

void QvCharacterSelectionUI::OnEnable() {
    UI::QvUIPanel::OnEnable();
    _connections.Listen<Events::QvUIButtonEvent>(this);
    _connections.Listen<Events::QvCharacterSelectionUIEvent>(this);
}

void QvCharacterSelectionUI::OnDisable() {
    UI::QvUIPanel::OnDisable();
    _connections.Clear();
}

void QvCharacterSelectionUI::OnQvEvent(Events::QvUIButtonEvent e) {
    auto* button = dynamic_cast<QvCharacterSelectionPanelButton*>(e.ButtonType.Get());
    if (!button) return;
    if (button->OpenPanel)
        Events::QvCharacterSelectionUIEvent::EnableCharacterSelectionPanel();
    else
        Events::QvCharacterSelectionUIEvent::DisableCharacterSelectionPanel();
}

void QvCharacterSelectionUI::OnQvEvent(Events::QvCharacterSelectionUIEvent e) {
    UI::QvUIPanelBase* panel = characterSelectionPanel.Get();
    if (!panel) return;
    if (e.Event == Events::QvCharacterSelectionUIEvents::Enable)
        panel->EnablePanel();
    else
        panel->DisablePanel();
}

}  // namespace Quorvel::Characters
