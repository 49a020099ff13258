#pragma once
// Panels of the framework's menus. A panel is open exactly while its object is active; it
// announces both through callback lists the scene sets.

#include "kit/core/QvCallbackList.h"
#include "platform/core/Component.h"

namespace Quorvel::UI {

class QvUIPanelBase : public platform::Component {
public:
    Core::QvCallbackList onPanelEnable;   ///< set by the scene; run each time the panel is shown
    Core::QvCallbackList onPanelDisable;  ///< set by the scene; run each time the panel is hidden

    virtual void EnablePanel() = 0;
    virtual void DisablePanel() = 0;
    virtual void Activate(bool state) = 0;
};

}  // namespace Quorvel::UI
