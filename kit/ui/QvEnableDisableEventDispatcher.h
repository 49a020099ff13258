#pragma once
// Runs the scene's callbacks when its object is shown and when it is hidden.

#include "kit/core/QvCallbackList.h"
#include "platform/core/Component.h"

namespace Quorvel::UI {

class QvEnableDisableEventDispatcher : public platform::Component {
public:
    Core::QvCallbackList onEnable;   ///< set by the scene
    Core::QvCallbackList onDisable;  ///< set by the scene

    void OnEnable() override { onEnable.Invoke(); }
    void OnDisable() override { onDisable.Invoke(); }
};

}  // namespace Quorvel::UI
