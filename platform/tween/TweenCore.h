#pragma once
// Internal state of one tween or sequence, shared by the handles (weakly) and the service
// (strongly). Not part of the game-facing API.

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <glm/glm.hpp>

namespace platform::detail {

enum class TweenPhase : std::uint8_t { Waiting, Running, Completed, Killed };

struct TweenCore;

struct SequenceItem {
    double at = 0.0;                     // seconds from the sequence's start
    std::shared_ptr<TweenCore> tween;    // or
    std::function<void()> callback;
    bool fired = false;
};

struct TweenCore {
    Handle target;
    bool hasTarget = false;

    float delay = 0.0f;
    float duration = 0.0f;
    double position = 0.0;  // seconds on the own timeline, delay included
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool paused = false;
    bool inSequence = false;
    TweenPhase phase = TweenPhase::Waiting;
    std::function<void()> onComplete;

    // A value tween: `read` fills the current value and `write` stores one; both return false
    // when the target is gone. `shape` (optional) turns progress into the value to write, for
    // tweens that are not a straight blend (jumps); it gets the linear and the eased progress.
    std::function<bool(glm::vec4&)> read;
    std::function<bool(const glm::vec4&)> write;
    std::function<glm::vec4(const TweenCore&, float linear, float eased)> shape;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};

    // A sequence.
    bool isSequence = false;
    std::vector<SequenceItem> items;
    double lastPlaced = 0.0;
    double length = 0.0;  // seconds from start to the end of the last item

    bool Ended() const { return phase == TweenPhase::Completed || phase == TweenPhase::Killed; }
    /// Own length including the delay.
    double TotalLength() const { return static_cast<double>(delay) + (isSequence ? length : duration); }
};

/// True when the target (if any) is still alive.
bool TargetAlive(const TweenCore& core);
/// Advances by `dt` seconds (>= 0); runs callbacks; a dead target kills it quietly.
void Advance(TweenCore& core, double dt);
/// Jumps to the end and completes (callbacks run); nothing when it already ended.
void CompleteNow(TweenCore& core);
/// True when the tween or, for a sequence, anything inside it animates `target`.
bool Touches(const TweenCore& core, Handle target);

}  // namespace platform::detail
