#pragma once
// Scene component that raises the named game event `eventName`. Nothing in code calls it: a button
// or an animation event calls Execute (also reachable by name, "Execute", for clip events).

#include "platform/core/Component.h"

#include <string>

namespace Quorvel::Events {

class ExecuteEvent : public platform::Component {
public:
    ExecuteEvent();

    /// Set by the scene.
    std::string eventName;

    void Execute();
};

}  // namespace Quorvel::Events
