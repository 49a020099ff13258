#include "framework/events/QvEventListener.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

void QvEventListener::OnEnable() { QvEventStartListening<QvGameEvent>(this); }

void QvEventListener::OnDisable() { QvEventStopListening<QvGameEvent>(this); }

void QvEventListener::OnQvEvent(QvGameEvent e) {
    if (e.EventName() != eventName) return;
    // By index, each action called through its own copy: an action may add to or clear this list.
    for (std::size_t i = 0; i < onQvGameEvent.size(); ++i) {
        std::function<void()> action = onQvGameEvent[i];
        if (action) action();
    }
}

}  // namespace Quorvel::Events
