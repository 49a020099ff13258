/*
 * Answers timing queries from the TimeState of the current engine, so nothing is stored here.
 * Delta and game time switch to the physics values while a fixed step runs; the unscaled readings
 * do not.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform {
namespace {
TimeState& State() { return Engine::Current().GetTime(); }
}  // namespace

float Time::DeltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Negated so that NaN, which fails every comparison, is refused together with zero and
    // negatives.
    if (!(seconds > 0.0f)) {
        Log::Error("Time: fixed step {} refused; it must be positive", seconds);
        return;
    }
    State().fixedDeltaTime = seconds;
}
float Time::GameTime() { return static_cast<float>(GameTimeAsDouble()); }
double Time::GameTimeAsDouble() {
    const TimeState& t = State();
    // Kept in double; GameTime() narrows to float only on return.
    return t.inFixedStep ? t.fixedTime : t.gameTime;
}
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
    // Zero passes, since it is how time is frozen; NaN and negatives do not.
    if (!(scale >= 0.0f)) {
        Log::Error("Time: time scale {} refused; it must be 0 or more", scale);
        return;
    }
    State().timeScale = scale;
}
std::uint64_t Time::FrameCount() { return State().frameCount; }
bool Time::InFixedStep() { return State().inFixedStep; }

}  // namespace platform
