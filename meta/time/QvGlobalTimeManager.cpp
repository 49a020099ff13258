/*
 * Changes the speed of the game by setting the time scale and the physics step together. Commands
 * come from direct calls or from bus events, which OnQvEvent maps to the same operations. Delayed
 * changes are scheduled under the two names bound in Awake, so Awake has to run before a timed
 * command.
 */
#include "meta/time/QvGlobalTimeManager.h"

#include "framework/events/QvEventManager.h"
#include "platform/core/Time.h"

#include <stdexcept>
#include <string>

namespace Quorvel::Systems::GlobalTime {

using Events::GlobalTimeEvents;

namespace {
constexpr const char* kStopTime = "StopTime";
constexpr const char* kDoRealtime = "DoRealtime";
}  // namespace

void QvGlobalTimeManager::SetTime(float scale, float fixedStep) {
    platform::Time::SetTimeScale(scale);
    platform::Time::SetFixedDeltaTime(fixedStep);
}

void QvGlobalTimeManager::Awake() {
    // Scheduled by name, so that a later call can cancel them by the same name.
    BindOperation(kStopTime, [this] { StopTime(); });
    BindOperation(kDoRealtime, [this] { DoRealtime(); });
}

void QvGlobalTimeManager::Start() { SetTime(1.0f, kNormalFixedStep); }

// Paired with OnDisable, so bus commands are obeyed only while the component is enabled.
void QvGlobalTimeManager::OnEnable() { Events::QvEventStartListening<Events::QvGlobalTimeManagerEvent>(this); }

void QvGlobalTimeManager::OnDisable() { Events::QvEventStopListening<Events::QvGlobalTimeManagerEvent>(this); }

void QvGlobalTimeManager::DoSlowMotion(float stopTimeAfter) {
    // The step shrinks in proportion to the scale: at the default factor it is 0.05 * 0.02 = 0.001
    // s.
    SetTime(slowDownFactor, slowDownFactor * kNormalFixedStep);
    if (stopTimeAfter > 0.0f) Invoke(kStopTime, stopTimeAfter);
}

// Order matters, as both delays run in scaled time. With (1, 3) normal time returns after 1 and
// cancels the freeze due at 3; with (3, 1) the freeze comes first and the return waits on time
// that no longer advances.
void QvGlobalTimeManager::DoSlowMotion(float normalizeAfter, float stopTimeAfter) {
    DoSlowMotion(stopTimeAfter);
    Invoke(kDoRealtime, normalizeAfter);
}

void QvGlobalTimeManager::DoFastMotion() { SetTime(fastFactor, kNormalFixedStep); }

void QvGlobalTimeManager::DoFastMotion(float normalizeAfter) {
    DoFastMotion();
    Invoke(kDoRealtime, normalizeAfter);
}

void QvGlobalTimeManager::DoRealtime() {
    // Otherwise a freeze scheduled by an earlier slow motion would still stop the game after it is
    // back to normal.
    CancelInvoke(kStopTime);
    SetTime(1.0f, kNormalFixedStep);
}

void QvGlobalTimeManager::StopTime() { SetTime(0.0f, kNormalFixedStep); }

void QvGlobalTimeManager::OnQvEvent(Events::QvGlobalTimeManagerEvent e) {
    switch (e.Event) {
        case GlobalTimeEvents::DoSlowMotion:
            // A NormalizeTime of 0 or less schedules no return, so the new speed lasts until
            // another change.
            if (e.NormalizeTime > 0.0f) DoSlowMotion(e.NormalizeTime, e.StopTimeAfter);
            else DoSlowMotion(e.StopTimeAfter);
            return;
        case GlobalTimeEvents::DoFastMotion:
            if (e.NormalizeTime > 0.0f) DoFastMotion(e.NormalizeTime);
            else SetTime(fastFactor, kNormalFixedStep);
            return;
        case GlobalTimeEvents::DoRealTime: DoRealtime(); return;
        // Cancels nothing: a return to normal scheduled earlier stays pending.
        case GlobalTimeEvents::StopTime: StopTime(); return;
    }
    // Reached only by a value outside the four cases, since each of them returns.
    throw std::out_of_range("Event: " + std::to_string(static_cast<int>(e.Event)) + " is not a global time command");
}

}  // namespace Quorvel::Systems::GlobalTime
