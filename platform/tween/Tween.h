#pragma once
// Tweens: a value, a position, a scale or a colour driven from where it is to where it should be
// over a duration, with an easing curve, after a delay, with a completion callback.
//
//   platform::Tweens::Scale(transform, glm::vec3(1.0f), 0.5f)
//       .SetEase(platform::Ease::OutElastic)
//       .SetDelay(0.1f)
//       .OnComplete([] { ... });
//
//   platform::Sequence s = platform::Tweens::CreateSequence(gameObject);
//   s.Append(platform::Tweens::LocalJump(transform, to, 20.0f, 1, 0.5f))
//    .Join(platform::Tweens::Scale(transform, 1.2f, 0.5f))
//    .Insert(0.25f, platform::Tweens::Fade(label, getColour, setColour, 0.0f, 0.2f))
//    .OnComplete([&] { platform::Destroy(gameObject); });
//
// Tweens run in the TweenSystem service, after every Update and routine of the frame (Engine.h,
// step 6), on game time: time scale 0 freezes them, unless SetUpdate(true) puts one on unscaled
// time. A tween created before the service's pass advances in that same frame; one created inside
// a tween callback starts with the next frame.
//
// Targets: every tween names the object it animates (a GameObject or Component; a Transform stands
// for its GameObject). The target is resolved on every step, so a tween whose target was destroyed
// ends quietly at its next step: no value is written and no completion callback runs. Kill and
// Complete by target reach every tween of that target, including sequences that hold one. The
// match is exact: a tween aimed at a component is reached through that component, not through
// its GameObject (transform tweens are aimed at the GameObject).
//
// The start value is read when the tween starts, i.e. once its delay has passed, so several
// delayed tweens on one property chain from wherever the previous one left it.
//
// Handles (Tween, Sequence) are weak: copying them is cheap, and every call on a handle whose tween
// has ended does nothing. Main thread only.

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <memory>
#include <glm/glm.hpp>

namespace platform {

class Transform;
class TweenSystem;

namespace detail {
struct TweenCore;
struct TweenAccess;
}

/// What a tween animates, for lifetime checks and Kill/Complete by target. Null means "no target":
/// such a tween lives until it ends or is killed through its handle.
struct TweenTarget {
    Handle handle;

    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(const Object& object) : handle(object.GetHandle()) {}
    TweenTarget(const Object* object) : handle(object ? object->GetHandle() : Handle{}) {}
    /// A transform stands for its GameObject.
    TweenTarget(const Transform& transform);
    template <class T>
    TweenTarget(const Ref<T>& ref) : handle(ref.GetHandle()) {}
};

/// Handle to one tween (or, through Sequence, a sequence). Default-constructed: no tween.
class Tween {
public:
    Tween() = default;

    /// Easing of the whole run; default kDefaultEase (OutQuad).
    Tween& SetEase(Ease ease);
    /// Seconds before the tween starts (and reads its start value); negative counts as 0.
    /// Only before the tween has started; later calls are ignored with a log line.
    Tween& SetDelay(float seconds);
    /// true: runs on unscaled time, so it plays on while the game is paused. Default false.
    Tween& SetUpdate(bool unscaledTime);
    /// Called once when the tween completes (naturally or through Complete / Kill(true)); never
    /// after a plain Kill or when the target was destroyed. Replaces an earlier callback.
    Tween& OnComplete(std::function<void()> callback);
    /// Moves the end point of a running or waiting value tween (float, vector or colour; extra
    /// components are ignored). With snapStartValue the tween starts over from the current value
    /// over its full duration; without it, it keeps its start and its progress, so the value bends
    /// toward the new end. Ignored for sequences.
    Tween& ChangeEndValue(float end, bool snapStartValue = false);
    Tween& ChangeEndValue(const glm::vec3& end, bool snapStartValue = false);
    Tween& ChangeEndValue(const glm::vec4& end, bool snapStartValue = false);

    /// Not yet ended: waiting for its delay, running, or paused.
    bool IsActive() const;
    /// Past its delay and not ended or paused.
    bool IsPlaying() const;
    void Pause();
    void Play();
    /// Ends the tween; with complete, first jumps to the end and runs the completion callback.
    void Kill(bool complete = false);
    /// Jumps to the end and runs the completion callback (a sequence completes everything in it).
    void Complete();

    /// Seconds of the run, without the delay.
    float Duration() const;
    /// Seconds run so far, without the delay.
    float Elapsed() const;

    /// The same tween (both handles empty counts as the same).
    friend bool operator==(const Tween& a, const Tween& b) { return a.Core() == b.Core(); }

protected:
    friend class TweenSystem;
    friend class Sequence;
    friend struct detail::TweenAccess;
    explicit Tween(const std::shared_ptr<detail::TweenCore>& core) : m_core(core) {}
    std::shared_ptr<detail::TweenCore> Core() const { return m_core.lock(); }

    std::weak_ptr<detail::TweenCore> m_core;
};

/// A timeline of tweens, intervals and callbacks that plays as one tween. A tween handed to a
/// sequence belongs to it from then on: it must not have started and must not be in another
/// sequence (such a tween is refused with a log line). Its own delay still applies, from the point
/// where it is placed; it runs on the sequence's clock (the sequence's SetUpdate, not its own).
/// Items can be added only before the sequence starts. A tween inside whose target is destroyed
/// ends the whole sequence quietly.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Places the tween at the current end of the sequence.
    Sequence& Append(const Tween& tween);
    /// Places the tween where the last placed item started (the sequence's start if none).
    Sequence& Join(const Tween& tween);
    /// Places the tween at `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Extends the end of the sequence by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    /// A callback at the current end of the sequence.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetUpdate(bool unscaledTime) { Tween::SetUpdate(unscaledTime); return *this; }
    Sequence& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }

private:
    friend class TweenSystem;
    friend struct detail::TweenAccess;
    using Tween::Tween;
    Sequence& Place(double at, const Tween& tween, const char* what);
};

/// The static face game code uses. Creating a tween adds the TweenSystem service to the current
/// engine when it has none; every other call does nothing without one. Durations are seconds;
/// a negative duration counts as 0 (the tween completes at its first step).
class Tweens {
public:
    // --- Plain values through a getter and a setter ---
    static Tween To(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
                    float end, float duration);
    static Tween To(TweenTarget target, std::function<glm::vec2()> getter,
                    std::function<void(const glm::vec2&)> setter, const glm::vec2& end, float duration);
    static Tween To(TweenTarget target, std::function<glm::vec3()> getter,
                    std::function<void(const glm::vec3&)> setter, const glm::vec3& end, float duration);
    static Tween To(TweenTarget target, std::function<glm::vec4()> getter,
                    std::function<void(const glm::vec4&)> setter, const glm::vec4& end, float duration);
    /// A value from `from` to `to`, handed to `onValue` on every step (and `to` at the end).
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue,
                       TweenTarget target = {});

    // --- Transforms (target: the transform's GameObject) ---
    static Tween Move(Transform& transform, const glm::vec3& to, float duration);
    static Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);
    static Tween Scale(Transform& transform, const glm::vec3& to, float duration);
    static Tween Scale(Transform& transform, float uniform, float duration);
    /// One axis of the local scale; the other two are left to whatever else drives them.
    static Tween ScaleX(Transform& transform, float to, float duration);
    static Tween ScaleY(Transform& transform, float to, float duration);
    static Tween ScaleZ(Transform& transform, float to, float duration);
    /// Moves to `to` in `jumps` hops (at least 1) that rise `height` above the straight path along
    /// world +Y (local +Y for LocalJump). The easing shapes the travel along the path; each hop is
    /// a parabola over equal shares of the duration, so the hops land exactly at their ends.
    static Tween Jump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration);
    static Tween LocalJump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration);

    // --- Colours (RGBA, components usually 0..1) ---
    static Tween Colour(TweenTarget target, std::function<glm::vec4()> getter,
                        std::function<void(const glm::vec4&)> setter, const glm::vec4& end, float duration);
    /// Only the alpha channel; red, green and blue are read anew on every step and kept.
    static Tween Fade(TweenTarget target, std::function<glm::vec4()> getter,
                      std::function<void(const glm::vec4&)> setter, float alpha, float duration);

    // --- Sequences ---
    static Sequence CreateSequence(TweenTarget target = {});

    // --- Control by target ---
    /// Ends every tween of the target (and every sequence holding one); with complete they first
    /// jump to their end and call back. Returns how many were ended.
    static int Kill(TweenTarget target, bool complete = false);
    /// Completes every tween of the target; returns how many.
    static int Complete(TweenTarget target);
    static int KillAll(bool complete = false);
    /// True while the target has a tween that has not ended.
    static bool IsTweening(TweenTarget target);

    /// The current engine's tween service, added when missing; nullptr without an engine.
    static TweenSystem* System();
};

}  // namespace platform
