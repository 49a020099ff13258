#pragma once
// QvGlobalTimeManager: slow motion, fast motion, frozen time and back to normal, by changing the
// engine's time scale (and the physics step with it, so slow motion keeps as many physics steps
// per scaled second). The return to normal and the freeze can be scheduled; scheduled calls run in
// scaled time, so they take longer in slow motion and never come while time is frozen.
//
// Scene component, not a singleton; it also obeys QvGlobalTimeManagerEvent records on the bus.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvGlobalTimeManagerEvent.h"
#include "platform/core/Component.h"

namespace Quorvel::Systems::GlobalTime {

class QvGlobalTimeManager : public platform::Component,
                            public Events::IQvEventListener<Events::QvGlobalTimeManagerEvent> {
public:
    /// Time scale of slow motion.
    float slowDownFactor = 0.05f;
    /// Time scale of fast motion.
    float fastFactor = 2.0f;

    /// The physics step at normal speed, seconds.
    static constexpr float kNormalFixedStep = 0.02f;

    /// Slow motion; with stopTimeAfter > 0, "StopTime" after that many scaled seconds.
    void DoSlowMotion(float stopTimeAfter);
    /// The same, and "DoRealtime" after normalizeAfter scaled seconds.
    void DoSlowMotion(float normalizeAfter, float stopTimeAfter);
    void DoFastMotion();
    /// Fast motion, and "DoRealtime" after normalizeAfter scaled seconds.
    void DoFastMotion(float normalizeAfter);
    /// Normal time; a pending "StopTime" is cancelled (a pending "DoRealtime" stays).
    void DoRealtime();
    void StopTime();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Any kind other than the four is refused with std::out_of_range naming "Event".
    void OnQvEvent(Events::QvGlobalTimeManagerEvent e) override;

private:
    static void SetTime(float scale, float fixedStep);
};

}  // namespace Quorvel::Systems::GlobalTime
