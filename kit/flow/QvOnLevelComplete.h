#pragma once
// Runs the actions a scene bound to it whenever a framework level is won, while it is enabled.

#include "kit/core/QvCallbackList.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"

namespace Quorvel::Flow {

class QvOnLevelComplete : public platform::Component {
public:
    /// Set by the scene.
    Core::QvCallbackList onLevelComplete;

    void OnEnable() override;
    void OnDisable() override;

private:
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Flow
