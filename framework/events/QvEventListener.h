#pragma once
// Scene component that runs the actions bound to it when the named game event `eventName` is
// raised (QvGameEvent). Names compare exactly, case included; other names are ignored.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvGameEvent.h"
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Quorvel::Events {

class QvEventListener : public platform::Component, public IQvEventListener<QvGameEvent> {
public:
    /// Set by the scene.
    std::string eventName;
    /// Actions bound by the scene, run in order; may be empty.
    std::vector<std::function<void()>> onQvGameEvent;

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(QvGameEvent e) override;
};

}  // namespace Quorvel::Events
