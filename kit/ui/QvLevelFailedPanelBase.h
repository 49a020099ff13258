#pragma once
// The level-failed (and draw) panel's base: while it is shown, Restart and Home presses (by button
// class; derived classes count) become its RestartButtonPressed and HomeButtonPressed.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvCallbackList.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/ui/QvUIPanel.h"

namespace Quorvel::UI {

class QvLevelFailedPanelBase : public QvUIPanel, public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnQvEvent(Events::QvUIButtonEvent e) override;
    virtual void RestartButtonPressed() = 0;
    virtual void HomeButtonPressed() = 0;

private:
    Core::QvCallbackList _onRestartButtonPressed;
    Core::QvCallbackList _onHomeButtonPressed;
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::UI
