/*
 * Gives components their timers, routines and named operations. Routines and invokes are kept by
 * the current Engine, and the methods here mostly pass the component along as their owner.
 * Operations are kept in the component itself: BindOperation stores a function under a name and
 * CallOperation runs it through the engine's SafeCall.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace platform {

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    // The engine hears only of real changes, and the flag is set before the call so that whatever
    // runs in response already sees the new state.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Engine::Current().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && IsAlive() && m_owner->IsActiveInHierarchy();
}

std::string Component::Describe() const {
    // typeid on the dereferenced object gives the most derived type, so a log line names the
    // actual component. Without an owner the object name is '?', which keeps this usable in
    // messages at such a time.
    return DemangledName(typeid(*this)) + " on '" + (m_owner ? m_owner->GetName() : std::string("?")) + "'";
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle routine) { Engine::Current().StopRoutine(routine); }
void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }
bool Component::IsRoutineRunning(RoutineHandle routine) const { return Engine::Current().IsRoutineRunning(routine); }

void Component::BindOperation(std::string_view name, std::function<void()> operation) {
    // Binding a known name replaces its function, so names stay unique and the first match in
    // CallOperation is the only one.
    for (auto& [n, op] : m_operations)
        if (n == name) {
            op = std::move(operation);
            return;
        }
    // Components bind their few operations when they are made, a spawned unit's in the middle of a
    // battle: room for a handful at once instead of a step at each.
    constexpr std::size_t kFirstRoom = 4;
    if (m_operations.capacity() == 0) m_operations.reserve(kFirstRoom);
    m_operations.emplace_back(PoolString(name), std::move(operation));
}

bool Component::HasOperation(std::string_view name) const {
    return std::any_of(m_operations.begin(), m_operations.end(), [&](const auto& p) { return p.first == name; });
}

bool Component::CallOperation(std::string_view name) {
    for (auto& [n, op] : m_operations)
        if (n == name) {
            // Without the copy, rebinding the same name from inside the operation would destroy
            // the function while it is running.
            auto copy = op;  // the operation may rebind itself
            Engine::Current().SafeCall(*this, n.c_str(), copy);
            // True means that the name was bound, not that the operation succeeded.
            return true;
        }
    return false;
}

// The rate of -1 stands where InvokeRepeating passes its interval, and the empty body marks that
// only a name was given; the overload below supplies a body.
void Component::Invoke(std::string_view name, float delay) { Engine::Current().ScheduleInvoke(*this, name, delay, -1.0f, {}); }
void Component::Invoke(std::string_view name, float delay, std::function<void()> body) {
    Engine::Current().ScheduleInvoke(*this, name, delay, -1.0f, std::move(body));
}
void Component::InvokeRepeating(std::string_view name, float delay, float rate) {
    Engine::Current().ScheduleInvoke(*this, name, delay, rate, {});
}
void Component::CancelInvoke(std::string_view name) { Engine::Current().CancelInvokes(*this, name, false); }
// With no name to match, this passes an empty one and true where the named form passes false;
// IsInvoking below uses the same pair.
void Component::CancelInvoke() { Engine::Current().CancelInvokes(*this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().HasInvokes(*this, name, false); }
bool Component::IsInvoking() const { return Engine::Current().HasInvokes(*this, {}, true); }

}  // namespace platform
