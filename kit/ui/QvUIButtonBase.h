#pragma once
// Buttons of the framework's menus: a component beside the interface button that turns its clicks
// into the button's Execute.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace Quorvel::UI {

class QvUIButtonBase : public platform::Component {
public:
    /// The interface button; taken from the same object when the scene leaves it unset.
    platform::Ref<platform::Button> button;

    void OnEnable() override = 0;
    void OnDisable() override = 0;
    /// Sets the interface button's interactable flag.
    virtual void ActivateButton(bool state) = 0;
    /// Sets the button object's active state.
    virtual void EnableButton(bool state) = 0;
    virtual void EnableButton() = 0;
    virtual void DisableButton() = 0;
    virtual void Execute() = 0;
};

}  // namespace Quorvel::UI
