#pragma once
// Named game events: a record that carries only a name. ExecuteEvent raises one from a button or
// an animation event; every QvEventListener whose eventName matches runs its bound actions.

#include <string>

namespace Quorvel::Events {

class QvGameEvent {
public:
    const std::string& EventName() const { return _eventName; }

    /// Stores the name in the shared record and publishes a copy of it.
    static void Trigger(std::string eventName);

private:
    std::string _eventName;
    static QvGameEvent _e;
};

}  // namespace Quorvel::Events
