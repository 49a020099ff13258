/*
 * Carries a time command and up to two durations; only DoSlowMotion sets both.
 */
#pragma once
// Commands for the global time control.

#include <cstdint>

namespace Quorvel::Events {

enum class GlobalTimeEvents : std::int32_t { DoSlowMotion = 0, DoFastMotion = 1, DoRealTime = 2, StopTime = 3 };

class QvGlobalTimeManagerEvent {
public:
    GlobalTimeEvents Event{};
    float NormalizeTime = 0.0f;  ///< seconds
    // Written by DoSlowMotion alone, so with the other commands it is a leftover to be ignored.
    float StopTimeAfter = 0.0f;  ///< seconds

    static void DoSlowMotion(float stopTimeAfter, float normalizeTime);
    static void DoFastMotion(float normalizeTime);
    static void DoRealTime();
    static void StopTime();

private:
    static QvGlobalTimeManagerEvent _e;
};

}  // namespace Quorvel::Events
