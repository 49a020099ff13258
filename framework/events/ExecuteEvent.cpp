/*
 * Binds the operation name "Execute" to a method that triggers QvGameEvent with the eventName held
 * at that moment.
 */
#include "framework/events/ExecuteEvent.h"

#include "framework/events/QvGameEvent.h"

namespace Quorvel::Events {

ExecuteEvent::ExecuteEvent() { BindOperation("Execute", [this] { Execute(); }); }

void ExecuteEvent::Execute() { QvGameEvent::Trigger(eventName); }

}  // namespace Quorvel::Events
