// The level result panels: presses to operations, and hiding behind the scale-out.

#include "kit/ui/QvHomeButton.h"
#include "kit/ui/QvLevelCompletePanel.h"
#include "kit/ui/QvLevelFailedPanel.h"
#include "kit/ui/QvNextButton.h"
#include "kit/ui/QvRestartButton.h"
#include "platform/core/GameObject.h"

namespace Quorvel::UI {

namespace {

// Finds the scale animation below the panel when the scene did not set one; without one the panel
// hides at once, with one once the scale-out has run.
template <class Panel>
void HideAfterScaleOut(Panel& panel, platform::Ref<Effects::QvDoScale>& doScale) {
    // The result is kept in the caller's field, so the search below the panel runs until it finds
    // an animation and later hides reuse that one.
    if (!doScale) doScale = panel.GetGameObject().template GetComponentInChildren<Effects::QvDoScale>();
    Effects::QvDoScale* scale = doScale.Get();
    if (!scale) {
        // The qualified name bypasses virtual dispatch. Both result panels override DisablePanel
        // to call this function, so a plain DisablePanel() here would recurse without end.
        panel.QvUIPanel::DisablePanel();
        return;
    }
    // The scale-out may finish after the panel has been destroyed, so the callback holds a Ref and
    // looks the panel up again instead of keeping the reference.
    platform::Ref<Panel> self(panel);
    scale->ScaleOut([self] {
        if (Panel* live = self.Get()) live->QvUIPanel::DisablePanel();
    });
}

}  // namespace

void QvLevelCompletePanelBase::OnEnable() {
    QvUIPanel::OnEnable();
    // A press travels from the event to OnQvEvent, from there to one of the three lists, and then
    // to the virtual handler connected here. Anything else connected to a list hears the same
    // press.
    _connections.Listen<Events::QvUIButtonEvent>(this);
    _connections.Connect(_onNextButtonPressed, [this] { NextButtonPressed(); });
    _connections.Connect(_onRestartButtonPressed, [this] { RestartButtonPressed(); });
    _connections.Connect(_onHomeButtonPressed, [this] { HomeButtonPressed(); });
}

void QvLevelCompletePanelBase::OnDisable() {
    QvUIPanel::OnDisable();
    // Drops all that OnEnable joined, so showing the panel again does not stack a second set of
    // handlers.
    _connections.Clear();
}

void QvLevelCompletePanelBase::OnQvEvent(Events::QvUIButtonEvent e) {
    QvUIButton* pressed = e.ButtonType.Get();
    if (!pressed) return;
    // The first match wins and the rest are not tested; a button of another class falls through
    // and does nothing.
    if (dynamic_cast<QvNextButton*>(pressed)) _onNextButtonPressed.Invoke();
    else if (dynamic_cast<QvRestartButton*>(pressed)) _onRestartButtonPressed.Invoke();
    else if (dynamic_cast<QvHomeButton*>(pressed)) _onHomeButtonPressed.Invoke();
}

void QvLevelFailedPanelBase::OnEnable() {
    QvUIPanel::OnEnable();
    _connections.Connect(_onRestartButtonPressed, [this] { RestartButtonPressed(); });
    _connections.Connect(_onHomeButtonPressed, [this] { HomeButtonPressed(); });
    _connections.Listen<Events::QvUIButtonEvent>(this);
}

void QvLevelFailedPanelBase::OnDisable() {
    QvUIPanel::OnDisable();
    _connections.Clear();
}

// There is no branch for QvNextButton, so a next press is ignored while this panel is listening.
void QvLevelFailedPanelBase::OnQvEvent(Events::QvUIButtonEvent e) {
    QvUIButton* pressed = e.ButtonType.Get();
    if (!pressed) return;
    if (dynamic_cast<QvRestartButton*>(pressed)) _onRestartButtonPressed.Invoke();
    else if (dynamic_cast<QvHomeButton*>(pressed)) _onHomeButtonPressed.Invoke();
}

// Looks the animation up early; a hide that comes before Start still finds it through
// HideAfterScaleOut.
void QvLevelCompletePanel::Start() {
    if (!_doScale) _doScale = GetGameObject().GetComponentInChildren<Effects::QvDoScale>();
}

// Activate(false) and the press handlers below all arrive here, so each of these ways to hide
// plays the scale-out first.
void QvLevelCompletePanel::DisablePanel() { HideAfterScaleOut(*this, _doScale); }
void QvLevelCompletePanel::NextButtonPressed() { DisablePanel(); }
void QvLevelCompletePanel::RestartButtonPressed() { DisablePanel(); }
void QvLevelCompletePanel::HomeButtonPressed() { DisablePanel(); }

void QvLevelFailedPanel::Start() {
    if (!_doScale) _doScale = GetGameObject().GetComponentInChildren<Effects::QvDoScale>();
}

void QvLevelFailedPanel::DisablePanel() { HideAfterScaleOut(*this, _doScale); }
void QvLevelFailedPanel::RestartButtonPressed() { DisablePanel(); }
void QvLevelFailedPanel::HomeButtonPressed() { DisablePanel(); }

}  // namespace Quorvel::UI
