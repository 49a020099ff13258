#pragma once
// Frame and physics timing of the current engine, read the way game code expects.
//
// Game time advances by frame delta × time scale. Time scale 0 freezes game time, physics steps,
// scaled waits and delayed calls; unscaled time and real time always advance. "Real" time is the
// sum of the deltas the loop was stepped with, so a loop stepped by hand is exactly reproducible.

#include <cstdint>

namespace platform {

class Time {
public:
    /// Seconds of game time this frame; inside FixedUpdate, the physics step length.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Physics step length in seconds (default 0.02).
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Game seconds since start-up (inside FixedUpdate: the time of that step).
    static float GameTime();
    static double GameTimeAsDouble();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static float TimeScale();
    /// Negative scales are refused with a log line.
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
    static bool InFixedStep();
};

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  ///< one frame never advances game time by more
    double gameTime = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

}  // namespace platform
