/*
 * Animates values over time. The Tweens functions build a TweenCore whose read and write closures
 * work on a vec4, hand it to the TweenSystem and return a Tween handle to it. Advance then moves
 * the core from Waiting through its delay to Running, where each step writes an eased value, and
 * on to Completed, or to Killed when its target is gone. A sequence is a core too: it holds a
 * time-ordered list of child tweens and callbacks and drives them from its own clock. It must be
 * filled before that clock starts, as later additions are refused.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace platform {

// Steps are summed in double; a run of exact frame deltas can still land a hair short of the end,
// which would cost a whole extra frame.
static constexpr double kEndSlack = 1e-6;

namespace detail {

// A tween without a target counts as alive for good. One with a target counts as dead when there
// is no object table at all, as well as when the handle no longer resolves.
bool TargetAlive(const TweenCore& core) {
    if (!core.hasTarget) return true;
    const ObjectTable* table = ObjectTable::Current();
    return table && table->Resolve(core.target) != nullptr;
}

namespace {

// A placed tween's delay or duration may still change before the sequence starts; the end of the
// sequence follows the latest figures.
void Measure(TweenCore& sequence) {
    // Nested sequences are measured first, so their totals are current when read here. The length
    // only grows: taking the maximum with the old value keeps trailing intervals and late
    // callbacks, which no child's end accounts for.
    for (SequenceItem& item : sequence.items) {
        if (!item.tween) continue;
        if (item.tween->isSequence) Measure(*item.tween);
        sequence.length = std::max(sequence.length, item.at + item.tween->TotalLength());
    }
}

// Reads the start value now and not when the tween was made, so a delayed tween sets off from
// wherever the value stands once the delay is over. A failed read kills the tween before anything
// is written.
bool Start(TweenCore& core) {
    core.phase = TweenPhase::Running;
    if (core.isSequence) Measure(core);
    if (core.read && !core.read(core.from)) {
        core.phase = TweenPhase::Killed;
        return false;
    }
    return true;
}

// Returns false only when the write fails, which callers turn into Killed. A core without a write,
// such as a sequence, passes. From 10 to 20 with OutQuad, linear 0.5 eases to 0.75 and writes
// 17.5.
bool Apply(TweenCore& core, float linear) {
    if (!core.write) return true;
    float eased = Evaluate(core.ease, linear);
    // At the end `to` itself is written, so no rounding from the mix is left in the final value. A
    // shape takes over this duty and has to land on the end itself.
    glm::vec4 value = core.shape ? core.shape(core, linear, eased)
                                 : (linear >= 1.0f ? core.to : glm::mix(core.from, core.to, eased));
    return core.write(value);
}

void Finish(TweenCore& core) {
    // Set before the callback runs, so a Kill or Complete made from inside it finds the tween
    // already ended and does nothing.
    core.phase = TweenPhase::Completed;
    if (core.onComplete) {
        auto callback = core.onComplete;  // the callback may replace or drop its own slot
        callback();
    }
}

// A child that ended because its target went away takes the whole sequence with it: the rest of
// the timeline was built around that object.
bool ChildLost(const TweenCore& child) { return child.phase == TweenPhase::Killed && !TargetAlive(child); }

// Brings each item up to `local`, the time since the sequence's own delay ran out. A child killed
// by hand while its target lives is just passed over; only a lost target ends the sequence.
void AdvanceSequence(TweenCore& sequence, double local) {
    for (std::size_t i = 0; i < sequence.items.size(); ++i) {
        SequenceItem& item = sequence.items[i];
        if (local < item.at) break;  // items are kept in time order
        if (item.tween) {
            // Holds the child through the step, since callbacks run from inside it.
            std::shared_ptr<TweenCore> child = item.tween;
            // The child is given what it lacks against the sequence clock, not the frame's dt.
            // With an item at 1.0, local 1.5 and a child position of 0.3, it gets 0.2. A child
            // that starts mid-frame thus gets only its share, and a paused child catches up in one
            // step when it resumes.
            double delta = (local - item.at) - child->position;
            if (delta > 0.0 && !child->Ended()) Advance(*child, delta);
            if (ChildLost(*child)) {
                sequence.phase = TweenPhase::Killed;
                return;
            }
        } else if (!item.fired) {
            // Marked before the call, so the callback cannot be fired a second time by a Complete
            // made from inside it.
            item.fired = true;
            if (item.callback) {
                auto callback = item.callback;
                callback();
            }
        }
        if (sequence.Ended()) return;  // a callback killed or completed it
    }
    // CompleteNow also finishes what the loop left open: an item missed by less than the slack, or
    // a child that is still paused.
    if (local + kEndSlack >= sequence.length) CompleteNow(sequence);
}

}  // namespace

void Advance(TweenCore& core, double dt) {
    // Written as a negation so that a NaN dt is refused along with zero and negative steps, before
    // it can spoil position.
    if (core.Ended() || core.paused || !(dt > 0.0)) return;
    if (!TargetAlive(core)) {
        core.phase = TweenPhase::Killed;
        return;
    }
    // Position counts from the start of the delay. With a delay of 0.5 and a duration of 1,
    // position 0.75 gives local 0.25 and linear 0.25, so the part of a frame that runs past the
    // delay is not lost.
    core.position += dt;
    if (core.phase == TweenPhase::Waiting) {
        if (core.position + kEndSlack < core.delay) return;
        if (!Start(core)) return;
    }
    double local = core.position - core.delay;
    if (core.isSequence) {
        AdvanceSequence(core, local);
        return;
    }
    // Stays 1 for a zero duration, which makes such a tween write its end value and finish on the
    // first step after its delay.
    float linear = 1.0f;
    if (core.duration > 0.0f && local + kEndSlack < core.duration)
        linear = static_cast<float>(std::clamp(local / core.duration, 0.0, 1.0));
    if (!Apply(core, linear)) {
        core.phase = TweenPhase::Killed;
        return;
    }
    if (linear >= 1.0f) Finish(core);
}

// Jumps to the end whatever the delay or pause. A core still waiting is started first so that its
// start value is read, since a shape may use it. The end value is then written and the completion
// callback runs; a core that has ended is left alone, so completing twice is harmless.
void CompleteNow(TweenCore& core) {
    if (core.Ended()) return;
    if (!TargetAlive(core)) {
        core.phase = TweenPhase::Killed;
        return;
    }
    if (core.phase == TweenPhase::Waiting && !Start(core)) return;
    core.position = core.TotalLength();
    if (core.isSequence) {
        // Runs the items in time order, as playing would: children that have ended return at once,
        // and callbacks already fired are skipped.
        for (std::size_t i = 0; i < core.items.size(); ++i) {
            SequenceItem& item = core.items[i];
            if (item.tween) {
                std::shared_ptr<TweenCore> child = item.tween;
                CompleteNow(*child);
                if (ChildLost(*child)) {
                    core.phase = TweenPhase::Killed;
                    return;
                }
            } else if (!item.fired) {
                item.fired = true;
                if (item.callback) {
                    auto callback = item.callback;
                    callback();
                }
            }
            // A callback may have killed or completed this sequence; going on would run the rest
            // and finish it twice.
            if (core.Ended()) return;
        }
    } else if (!Apply(core, 1.0f)) {
        core.phase = TweenPhase::Killed;
        return;
    }
    Finish(core);
}

// Searches nested sequences too, so a sequence with no target of its own still matches an object
// that one of its children animates.
bool Touches(const TweenCore& core, Handle target) {
    if (core.hasTarget && core.target == target) return true;
    if (!core.isSequence) return false;
    return std::any_of(core.items.begin(), core.items.end(),
                       [&](const SequenceItem& item) { return item.tween && Touches(*item.tween, target); });
}

}  // namespace detail

using detail::TweenCore;
using detail::TweenPhase;

namespace detail {
// Builds handles from a core for the free functions below, which are not members of Tween or
// Sequence.
struct TweenAccess {
    static Tween Make(const std::shared_ptr<TweenCore>& core) { return Tween(core); }
    static Sequence MakeSequence(const std::shared_ptr<TweenCore>& core) { return Sequence(core); }
};
}  // namespace detail

// Takes the game object's handle, so tweens on a transform are found by Kill or IsTweening for its
// object.
TweenTarget::TweenTarget(const Transform& transform) : handle(transform.GetGameObject().GetHandle()) {}

// --- Tween handle ---

Tween& Tween::SetEase(Ease ease) {
    // Used from the next step on. Progress is kept, so changing the curve of a running tween can
    // make its value jump.
    if (auto core = Core()) core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto core = Core();
    if (!core) return *this;
    // Position is tested as well as phase, because a tween partway through its delay is still
    // Waiting.
    if (core->phase != TweenPhase::Waiting || core->position > 0.0) {
        Log::Warning("Tween: SetDelay after the tween has begun is ignored");
        return *this;
    }
    // Infinity, NaN and negative delays become 0; an infinite one would keep the tween waiting
    // forever.
    core->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto core = Core()) core->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Replaces the earlier callback; they do not add up.
    if (auto core = Core()) core->onComplete = std::move(callback);
    return *this;
}

// Without a snap, start value and progress stay: halfway from 0 to 10 on a linear curve, a new end
// of 20 makes the next value about 10, not 5. With a snap, the start is read again and the full
// duration runs anew. Sequences and ended tweens ignore the call.
Tween& Tween::ChangeEndValue(const glm::vec4& end, bool snapStartValue) {
    auto core = Core();
    if (!core || core->Ended() || core->isSequence || !core->write) return *this;
    core->to = end;
    // A waiting tween needs no snap, as Start will read the value anyway.
    if (snapStartValue && core->phase == TweenPhase::Running) {
        if (core->read && !core->read(core->from)) {
            core->phase = TweenPhase::Killed;
            return *this;
        }
        // Goes back to the end of the delay and not to 0, so the delay is not waited out again.
        core->position = core->delay;
    }
    return *this;
}

Tween& Tween::ChangeEndValue(float end, bool snapStartValue) {
    return ChangeEndValue(glm::vec4(end, 0.0f, 0.0f, 0.0f), snapStartValue);
}

Tween& Tween::ChangeEndValue(const glm::vec3& end, bool snapStartValue) {
    return ChangeEndValue(glm::vec4(end, 0.0f), snapStartValue);
}

bool Tween::IsActive() const {
    auto core = Core();
    return core && !core->Ended();
}

bool Tween::IsPlaying() const {
    auto core = Core();
    // False during the delay, when IsActive is already true.
    return core && core->phase == TweenPhase::Running && !core->paused;
}

void Tween::Pause() {
    if (auto core = Core()) core->paused = true;
}

void Tween::Play() {
    if (auto core = Core()) core->paused = false;
}

void Tween::Kill(bool complete) {
    auto core = Core();
    if (!core) return;
    // CompleteNow leaves the phase ended, so the line below then changes nothing. Without
    // `complete` the tween stops where it is and its completion callback does not run.
    if (complete) detail::CompleteNow(*core);
    if (!core->Ended()) core->phase = TweenPhase::Killed;
}

void Tween::Complete() {
    if (auto core = Core()) detail::CompleteNow(*core);
}

float Tween::Duration() const {
    auto core = Core();
    if (!core) return 0.0f;
    // The delay is not included for a plain tween. A sequence's figure can still grow when it
    // starts and measures its children.
    return core->isSequence ? static_cast<float>(core->length) : core->duration;
}

float Tween::Elapsed() const {
    auto core = Core();
    if (!core) return 0.0f;
    // Reads 0 during the delay, when position is still short of it.
    return static_cast<float>(std::max(0.0, core->position - core->delay));
}

// --- Sequence ---

Sequence& Sequence::Place(double at, const Tween& tween, const char* what) {
    // Shared by Append, Join and Insert; `what` is only their name for the log. Nothing changes
    // unless both the sequence and the tween are still untouched.
    auto sequence = Core();
    if (!sequence) return *this;
    if (sequence->phase != TweenPhase::Waiting || sequence->position > 0.0) {
        Log::Error("Sequence::{}: the sequence has already begun; nothing is added", what);
        return *this;
    }
    auto child = tween.Core();
    if (!child) {
        Log::Warning("Sequence::{}: the tween has already ended or was never made", what);
        return *this;
    }
    // A child must stand at position 0 and have one owner, because the sequence works out its
    // steps from the child's own position. The first test stops a sequence from containing itself.
    if (child == sequence || child->inSequence || child->phase != TweenPhase::Waiting || child->position > 0.0) {
        Log::Error("Sequence::{}: the tween has begun or belongs to a sequence already; it is left out", what);
        return *this;
    }
    child->inSequence = true;
    at = std::max(0.0, at);
    // upper_bound puts the item after others with the same time, so items that start together run
    // in the order they were added. AdvanceSequence stops at the first later item and needs this
    // order.
    auto pos = std::upper_bound(sequence->items.begin(), sequence->items.end(), at,
                                [](double t, const detail::SequenceItem& item) { return t < item.at; });
    sequence->items.insert(pos, detail::SequenceItem{at, child, {}, false});
    sequence->lastPlaced = at;
    sequence->length = std::max(sequence->length, at + child->TotalLength());
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    auto sequence = Core();
    // The present length is the start time: after a 2 second tween at 0, the next one starts at 2.
    return sequence ? Place(sequence->length, tween, "Append") : *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto sequence = Core();
    // Starts with whatever was placed last, also by Insert or a callback, and not necessarily at
    // the end of the timeline.
    return sequence ? Place(sequence->lastPlaced, tween, "Join") : *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) { return Place(atSeconds, tween, "Insert"); }

Sequence& Sequence::AppendInterval(float seconds) {
    auto sequence = Core();
    if (!sequence) return *this;
    if (sequence->phase != TweenPhase::Waiting || sequence->position > 0.0) {
        Log::Error("Sequence::AppendInterval: the sequence has already begun");
        return *this;
    }
    if (std::isfinite(seconds) && seconds > 0.0f) {
        // The interval counts as the last thing placed. At length 2, an interval of 1 makes a
        // following Join start at 2 and a following Append at 3.
        sequence->lastPlaced = sequence->length;
        sequence->length += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto sequence = Core();
    return sequence ? InsertCallback(static_cast<float>(sequence->length), std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    auto sequence = Core();
    if (!sequence) return *this;
    if (sequence->phase != TweenPhase::Waiting || sequence->position > 0.0) {
        Log::Error("Sequence::InsertCallback: the sequence has already begun");
        return *this;
    }
    double at = std::isfinite(atSeconds) ? std::max(0.0, static_cast<double>(atSeconds)) : 0.0;
    auto pos = std::upper_bound(sequence->items.begin(), sequence->items.end(), at,
                                [](double t, const detail::SequenceItem& item) { return t < item.at; });
    // The null tween is what marks an item as a callback in the loops that run the sequence.
    sequence->items.insert(pos, detail::SequenceItem{at, nullptr, std::move(callback), false});
    sequence->lastPlaced = at;
    // A callback beyond the present end lengthens the sequence, so it still gets its turn.
    sequence->length = std::max(sequence->length, at);
    return *this;
}

// --- Tweens facade ---

namespace {

// Infinity, NaN and negative durations become 0, which Advance treats as an instant tween.
float CleanDuration(float duration) { return std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f; }

std::shared_ptr<TweenCore> NewCore(TweenTarget target, float duration) {
    auto core = std::make_shared<TweenCore>();
    core->target = target.handle;
    // A null handle means no target, so such a tween is not tied to any object's life.
    core->hasTarget = !target.handle.IsNull();
    core->duration = CleanDuration(duration);
    return core;
}

Tween Register(const std::shared_ptr<TweenCore>& core) {
    TweenSystem* system = Tweens::System();
    if (!system) {
        Log::Error("Tweens: there is no engine; the tween is dropped");
        // The caller gets an empty handle, on which chained calls do nothing.
        return Tween{};
    }
    system->Add(core);
    return detail::TweenAccess::Make(core);
}

// Reads and writes through a transform resolved on every call, so a destroyed object simply
// stops the tween.
template <class Read, class Write>
std::shared_ptr<TweenCore> TransformCore(Transform& transform, const glm::vec4& to, float duration, Read read, Write write) {
    Ref<GameObject> object(transform.GetGameObject());
    auto core = NewCore(TweenTarget(transform), duration);
    core->to = to;
    core->read = [object, read](glm::vec4& out) {
        GameObject* go = object.Get();
        if (!go) return false;
        out = read(go->GetTransform());
        return true;
    };
    core->write = [object, write](const glm::vec4& value) {
        GameObject* go = object.Get();
        if (!go) return false;
        write(go->GetTransform(), value);
        return true;
    };
    return core;
}

template <class Read, class Write>
Tween TransformTween(Transform& transform, const glm::vec4& to, float duration, Read read, Write write) {
    return Register(TransformCore(transform, to, duration, read, write));
}

Tween JumpTween(Transform& transform, const glm::vec3& to, float height, int jumps, float duration, bool local) {
    if (jumps < 1) {
        Log::Warning("Tweens::Jump: {} jumps asked for; making one", jumps);
        jumps = 1;
    }
    auto core = local ? TransformCore(
                            transform, glm::vec4(to, 0.0f), duration,
                            [](Transform& t) { return glm::vec4(t.GetLocalPosition(), 0.0f); },
                            [](Transform& t, const glm::vec4& v) { t.SetLocalPosition(glm::vec3(v)); })
                      : TransformCore(
                            transform, glm::vec4(to, 0.0f), duration,
                            [](Transform& t) { return glm::vec4(t.GetPosition(), 0.0f); },
                            [](Transform& t, const glm::vec4& v) { t.SetPosition(glm::vec3(v)); });
    // Eased progress carries the object along the path while linear progress times the hops, so
    // each hop lasts equally long whatever the ease. The parabola 4h(1-h) peaks at 1 halfway
    // through a hop: with 2 jumps, linear 0.25 gives h = 0.5 and the full height, and linear 0.5
    // gives h = 0, back on the path.
    core->shape = [height, hops = static_cast<float>(jumps)](const TweenCore& c, float linear, float eased) {
        glm::vec4 value = linear >= 1.0f ? c.to : glm::mix(c.from, c.to, eased);
        float hop = linear >= 1.0f ? 0.0f : linear * hops;
        hop -= std::floor(hop);
        value.y += height * 4.0f * hop * (1.0f - hop);
        return value;
    };
    return Register(core);
}

}  // namespace

TweenSystem* Tweens::System() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    // Created on first use, so an engine that never tweens has no such service.
    if (TweenSystem* system = engine->FindService<TweenSystem>()) return system;
    return &engine->AddService<TweenSystem>();
}

namespace {

// Every plain value is tweened as a vec4: widened on the way in, narrowed on the way out.
glm::vec4 Widen(float v) { return glm::vec4(v, 0.0f, 0.0f, 0.0f); }
glm::vec4 Widen(const glm::vec2& v) { return glm::vec4(v, 0.0f, 0.0f); }
glm::vec4 Widen(const glm::vec3& v) { return glm::vec4(v, 0.0f); }
glm::vec4 Widen(const glm::vec4& v) { return v; }

template <class V>
V Narrow(const glm::vec4& v) {
    // A float needs its own branch because a vec4 does not convert to one; the glm vectors are
    // built by dropping the trailing components.
    if constexpr (std::is_same_v<V, float>) {
        return v.x;
    } else {
        return V(v);
    }
}

template <class V, class Getter, class Setter>
Tween ValueTween(TweenTarget target, Getter getter, Setter setter, const V& end, float duration) {
    auto core = NewCore(target, duration);
    core->to = Widen(end);
    // Called at the start and on a snap, not on each step. A missing getter counts as zero. It has
    // no way to fail, so only a lost target or a caller's Kill stops the tween early.
    core->read = [getter = std::move(getter)](glm::vec4& out) {
        out = Widen(getter ? getter() : V(0.0f));
        return true;
    };
    core->write = [setter = std::move(setter)](const glm::vec4& v) {
        if (setter) setter(Narrow<V>(v));
        return true;
    };
    return Register(core);
}

}  // namespace

Tween Tweens::To(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return ValueTween<float>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(TweenTarget target, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                 const glm::vec2& end, float duration) {
    return ValueTween<glm::vec2>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(TweenTarget target, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                 const glm::vec3& end, float duration) {
    return ValueTween<glm::vec3>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(TweenTarget target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                 const glm::vec4& end, float duration) {
    return ValueTween<glm::vec4>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue, TweenTarget target) {
    auto core = NewCore(target, duration);
    core->to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
    // The start is fixed, so a ChangeEndValue with a snap restarts from `from` and not from the
    // value last sent.
    core->read = [from](glm::vec4& out) {
        out = glm::vec4(from, 0.0f, 0.0f, 0.0f);
        return true;
    };
    core->write = [onValue = std::move(onValue)](const glm::vec4& v) {
        if (onValue) onValue(v.x);
        return true;
    };
    return Register(core);
}

Tween Tweens::Move(Transform& transform, const glm::vec3& to, float duration) {
    return TransformTween(
        transform, glm::vec4(to, 0.0f), duration, [](Transform& t) { return glm::vec4(t.GetPosition(), 0.0f); },
        [](Transform& t, const glm::vec4& v) { t.SetPosition(glm::vec3(v)); });
}

Tween Tweens::LocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return TransformTween(
        transform, glm::vec4(to, 0.0f), duration,
        [](Transform& t) { return glm::vec4(t.GetLocalPosition(), 0.0f); },
        [](Transform& t, const glm::vec4& v) { t.SetLocalPosition(glm::vec3(v)); });
}

Tween Tweens::Scale(Transform& transform, const glm::vec3& to, float duration) {
    return TransformTween(
        transform, glm::vec4(to, 0.0f), duration, [](Transform& t) { return glm::vec4(t.GetLocalScale(), 0.0f); },
        [](Transform& t, const glm::vec4& v) { t.SetLocalScale(glm::vec3(v)); });
}

Tween Tweens::Scale(Transform& transform, float uniform, float duration) {
    // The same number goes to all three axes, replacing any uneven scale by the end.
    return Scale(transform, glm::vec3(uniform), duration);
}

namespace {

Tween AxisScale(Transform& transform, int axis, float to, float duration) {
    // The value travels in x whichever axis it is for, so ChangeEndValue with a float fits here
    // too.
    return TransformTween(
        transform, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration,
        [axis](Transform& t) { return glm::vec4(t.GetLocalScale()[axis], 0.0f, 0.0f, 0.0f); },
        [axis](Transform& t, const glm::vec4& v) {
            // The scale is read afresh on each step and one axis replaced, so ScaleX and ScaleY
            // can run on the same object together.
            glm::vec3 scale = t.GetLocalScale();
            scale[axis] = v.x;
            t.SetLocalScale(scale);
        });
}

}  // namespace

Tween Tweens::ScaleX(Transform& transform, float to, float duration) { return AxisScale(transform, 0, to, duration); }
Tween Tweens::ScaleY(Transform& transform, float to, float duration) { return AxisScale(transform, 1, to, duration); }
Tween Tweens::ScaleZ(Transform& transform, float to, float duration) { return AxisScale(transform, 2, to, duration); }

Tween Tweens::Jump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration) {
    return JumpTween(transform, to, height, jumps, duration, false);
}

Tween Tweens::LocalJump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration) {
    return JumpTween(transform, to, height, jumps, duration, true);
}

Tween Tweens::Colour(TweenTarget target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                     const glm::vec4& end, float duration) {
    return To(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Fade(TweenTarget target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                   float alpha, float duration) {
    auto core = NewCore(target, duration);
    core->to = glm::vec4(0.0f, 0.0f, 0.0f, alpha);
    // Both closures need the getter, so they share one copy and any state it carries.
    auto shared = std::make_shared<std::function<glm::vec4()>>(std::move(getter));
    core->read = [shared](glm::vec4& out) {
        out = *shared ? (*shared)() : glm::vec4(0.0f);
        return true;
    };
    core->write = [shared, setter = std::move(setter)](const glm::vec4& v) {
        // The colour is read again on each step and only alpha replaced, so other code may change
        // red, green and blue during the fade. The zeros in `to` are therefore never written.
        glm::vec4 colour = *shared ? (*shared)() : glm::vec4(0.0f);
        colour.a = v.a;
        if (setter) setter(colour);
        return true;
    };
    return Register(core);
}

Sequence Tweens::CreateSequence(TweenTarget target) {
    // Duration is 0 because a sequence runs by its length. It is registered while empty, and an
    // empty one completes at its first step, so it should be filled right after this call.
    auto core = NewCore(target, 0.0f);
    core->isSequence = true;
    Tween tween = Register(core);
    // An inactive handle means there was no engine, and the caller then gets an empty Sequence.
    return tween.IsActive() ? detail::TweenAccess::MakeSequence(core) : Sequence{};
}

int Tweens::Kill(TweenTarget target, bool complete) {
    Engine* engine = Engine::TryCurrent();
    // Only looks the system up, unlike System(): with no system there are no tweens to end, so
    // none is created and the result is 0.
    TweenSystem* system = engine ? engine->FindService<TweenSystem>() : nullptr;
    return system ? system->Kill(target.handle, complete) : 0;
}

int Tweens::Complete(TweenTarget target) {
    Engine* engine = Engine::TryCurrent();
    TweenSystem* system = engine ? engine->FindService<TweenSystem>() : nullptr;
    return system ? system->Complete(target.handle) : 0;
}

int Tweens::KillAll(bool complete) {
    Engine* engine = Engine::TryCurrent();
    TweenSystem* system = engine ? engine->FindService<TweenSystem>() : nullptr;
    return system ? system->KillAll(complete) : 0;
}

bool Tweens::IsTweening(TweenTarget target) {
    Engine* engine = Engine::TryCurrent();
    TweenSystem* system = engine ? engine->FindService<TweenSystem>() : nullptr;
    // False when there is no engine or no system yet.
    return system && system->IsTweening(target.handle);
}

}  // namespace platform
