#pragma once
// The level-complete panel's base: while it is shown, Next, Restart and Home presses (by button
// class; derived classes count) become its NextButtonPressed, RestartButtonPressed and
// HomeButtonPressed. A hidden panel is off the bus and ignores presses.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvCallbackList.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/ui/QvUIPanel.h"

namespace Quorvel::UI {

class QvLevelCompletePanelBase : public QvUIPanel, public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnQvEvent(Events::QvUIButtonEvent e) override;
    virtual void NextButtonPressed() = 0;
    virtual void RestartButtonPressed() = 0;
    virtual void HomeButtonPressed() = 0;

private:
    Core::QvCallbackList _onNextButtonPressed;
    Core::QvCallbackList _onRestartButtonPressed;
    Core::QvCallbackList _onHomeButtonPressed;
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::UI
