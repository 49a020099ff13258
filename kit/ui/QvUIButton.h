#pragma once
// The standard button: while enabled, every click raises QvUIButtonEvent with the button itself,
// so listeners react by the button's class (QvNextButton, QvRestartButton...) or compare it with
// the buttons configured on them, and nobody holds a reference to a listener.

#include "kit/core/QvSubscriptions.h"
#include "kit/ui/QvUIButtonBase.h"

namespace Quorvel::UI {

class QvUIButton : public QvUIButtonBase {
public:
    /// Takes the button from the object if needed and joins its click.
    void OnEnable() override;
    /// Leaves the click and everything else the button joined.
    void OnDisable() override;
    void ActivateButton(bool state) override;
    void EnableButton(bool state) override;
    void EnableButton() override;
    void DisableButton() override;
    /// Raises QvUIButtonEvent for this button.
    void Execute() override;

protected:
    /// Everything the button has joined while enabled; subclasses add their own listeners here.
    Core::QvSubscriptions _connections;

private:
    bool _reportedMissing = false;
};

}  // namespace Quorvel::UI
