#pragma once
// Listener interfaces of the framework's typed event bus (QvEventManager.h).
//
// A component that wants records of type T implements IQvEventListener<T> and subscribes itself
// when it is enabled (QvEventStartListening<T>(this)) and unsubscribes when it is disabled. It may
// implement the interface for several record types; it then has one OnQvEvent per type.

#include <cstdint>

namespace Quorvel::Events {

class QvEventManager;

/// Marker base every listener list holds. Inherited virtually, so one object that listens to
/// several record types is still one listener with one identity.
class IQvEventListenerBase {
public:
    /// A listener that is destroyed while still subscribed is taken off the bus (with a warning),
    /// so a forgotten unsubscribe never leaves a dangling entry behind.
    virtual ~IQvEventListenerBase();

protected:
    IQvEventListenerBase() = default;
    // A copy is a new listener that is not subscribed to anything.
    IQvEventListenerBase(const IQvEventListenerBase&) {}
    IQvEventListenerBase& operator=(const IQvEventListenerBase&) { return *this; }

private:
    friend class QvEventManager;
    std::uint32_t _subscriptions = 0;  // number of record types this object is subscribed to
};

/// Receives records of type T, each one a fresh copy.
template <class T>
class IQvEventListener : public virtual IQvEventListenerBase {
public:
    virtual void OnQvEvent(T e) = 0;
};

}  // namespace Quorvel::Events
