/*
 * Stores an animator asset as it is built up, then turns it into the index-based form that gets
 * played. The Add and Set calls append to the lists and drop the cached result; Compiled()
 * rebuilds it through detail::Compile when it is next asked for. Compile copies and corrects the
 * data, logs each fault and leaves out what cannot be resolved, so its result holds no references
 * into the controller. Finish edits through the references returned by AddState and AddTransition
 * before the first Compiled() call, because the cache is dropped when those functions run, not
 * when the reference is used.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/Animator.h"
#include "platform/animation/CompiledController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Shorter clips would make one frame run through thousands of passes.
constexpr float kMinClipLength = 1e-3f;
}  // namespace

AnimatorController::AnimatorController(std::string name) : m_name(std::move(name)) {}
AnimatorController::~AnimatorController() = default;

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    m_parameters.push_back({std::move(name), AnimatorParameterType::Int, 0.0f, defaultValue});
    // Gives up only the controller's own share; a compiled form held elsewhere stays alive and
    // unchanged.
    m_compiled.reset();
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    m_parameters.push_back({std::move(name), AnimatorParameterType::Float, defaultValue, 0});
    m_compiled.reset();
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, AnimationClip clip, float speed) {
    m_states.push_back({std::move(name), std::move(clip), speed, {}});
    m_compiled.reset();
    // A deque does not move its elements when it grows at the end, so this reference survives
    // later AddState calls; a vector would break that.
    return m_states.back();
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    m_defaultState = std::move(name);
    m_compiled.reset();
    return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    m_transitions.push_back(std::move(transition));
    m_compiled.reset();
    return m_transitions.back();
}

std::shared_ptr<const detail::CompiledController> AnimatorController::Compiled() const {
    if (!m_compiled) m_compiled = std::make_shared<const detail::CompiledController>(detail::Compile(*this));
    return m_compiled;
}

namespace detail {

// The order matters: transitions store indices into the parameter and state lists, so both lists
// must be final before transitions are resolved.
CompiledController Compile(const AnimatorController& controller) {
    CompiledController out;
    out.name = controller.GetName();
    const std::string& who = out.name;

    for (const AnimatorParameter& p : controller.Parameters()) {
        int hash = Animator::StringToHash(p.name);
        // Searches only the entries accepted so far, so the first of two clashing names wins.
        // Adding the same name twice ends up here as well.
        if (int clash = out.FindParameter(hash); clash >= 0) {
            Log::Error("Animator controller '{}': parameter '{}' has the same hash as '{}'; it is left out", who,
                       p.name, out.parameters[static_cast<std::size_t>(clash)].name);
            continue;
        }
        out.parameters.push_back({p.name, hash, p.type, p.defaultFloat, p.defaultInt});
    }

    for (const AnimatorState& s : controller.States()) {
        int hash = Animator::StringToHash(s.name);
        // A transition that names the dropped state still resolves, to the state kept under the
        // same hash.
        if (int clash = out.FindState(hash); clash >= 0) {
            Log::Error("Animator controller '{}': state '{}' has the same hash as '{}'; it is left out", who, s.name,
                       out.states[static_cast<std::size_t>(clash)].name);
            continue;
        }
        CompiledState state;
        state.name = s.name;
        state.hash = hash;
        state.clipName = s.clip.name;
        state.loop = s.clip.loop;
        state.length = s.clip.length;
        // NaN needs the separate finiteness test, since comparing it with the minimum is false.
        if (!std::isfinite(state.length) || state.length < kMinClipLength) {
            Log::Error("Animator controller '{}': clip '{}' of state '{}' has length {}; using {} s", who, s.clip.name,
                       s.name, s.clip.length, kMinClipLength);
            state.length = kMinClipLength;
        }
        state.speed = std::isfinite(s.speed) ? std::max(0.0f, s.speed) : 0.0f;
        // NaN is unequal to everything, so a NaN speed is reported here too.
        if (state.speed != s.speed)
            Log::Error("Animator controller '{}': state '{}' has speed {}; using {}", who, s.name, s.speed, state.speed);
        state.events = s.clip.events;
        for (AnimationEvent& e : state.events) {
            // Clamps to the corrected length, so this must follow the length check. In a 0.8 s
            // clip an event at 1.2 moves to 0.8 and one at -0.1 to 0.
            float t = std::isfinite(e.time) ? std::clamp(e.time, 0.0f, state.length) : 0.0f;
            if (t != e.time)
                Log::Warning("Animator controller '{}': event '{}' at {} s lies outside clip '{}' ({} s); moved to {} s",
                             who, e.operation, e.time, s.clip.name, state.length, t);
            e.time = t;
        }
        // Stable, so events at equal times, including those just clamped together, keep the order
        // in which they were added.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        state.behaviours = s.behaviours;
        out.states.push_back(std::move(state));
    }

    if (out.states.empty()) {
        Log::Error("Animator controller '{}' has no states; its animators do nothing", who);
    } else {
        out.defaultState = 0;
        if (const std::string& name = controller.DefaultStateName(); !name.empty()) {
            int named = out.FindState(Animator::StringToHash(name));
            if (named >= 0)
                out.defaultState = named;
            else
                Log::Error("Animator controller '{}': default state '{}' does not exist; starting in '{}'", who, name,
                           out.states.front().name);
        }
    }

    for (const AnimatorTransition& t : controller.Transitions()) {
        CompiledTransition ct;
        ct.from = t.from.empty() ? -1 : out.FindState(Animator::StringToHash(t.from));
        ct.to = out.FindState(Animator::StringToHash(t.to));
        // An index of -1 means both "any state" and "not found", so the source name has to tell
        // them apart.
        if ((!t.from.empty() && ct.from < 0) || ct.to < 0) {
            Log::Error("Animator controller '{}': transition '{}' -> '{}' names a state that does not exist; it is "
                       "left out",
                       who, t.from.empty() ? "(any)" : t.from, t.to);
            continue;
        }
        bool usable = true;
        for (const AnimatorCondition& c : t.conditions) {
            int p = out.FindParameter(Animator::StringToHash(c.parameter));
            if (p < 0) {
                Log::Error("Animator controller '{}': transition '{}' -> '{}' tests unknown parameter '{}'; it is left "
                           "out",
                           who, t.from.empty() ? "(any)" : t.from, t.to, c.parameter);
                // One unknown parameter drops the whole transition; dropping just the condition
                // would let the transition fire more easily than the asset asks.
                usable = false;
                break;
            }
            ct.conditions.push_back({p, c.mode, c.threshold});
        }
        if (!usable) continue;
        ct.hasExitTime = t.hasExitTime;
        // A non-finite exit time becomes 1, the end of the first pass; a negative one becomes 0.
        ct.exitTime = std::isfinite(t.exitTime) ? std::max(0.0f, t.exitTime) : 1.0f;
        ct.duration = std::isfinite(t.duration) ? std::max(0.0f, t.duration) : 0.0f;
        ct.canTransitionToSelf = t.canTransitionToSelf;
        // Taken before the push, so it is the new element's position: with two transitions stored,
        // the third gets index 2.
        int index = static_cast<int>(out.transitions.size());
        out.transitions.push_back(std::move(ct));
        if (out.transitions.back().from < 0)
            out.anyStateTransitions.push_back(index);
        else
            out.states[static_cast<std::size_t>(out.transitions.back().from)].transitions.push_back(index);
    }
    // Runs after every transition is filed, because a single any-state transition with an exit
    // time sets the flag on all states.
    for (CompiledState& state : out.states) {
        auto waits = [&](int index) { return out.transitions[static_cast<std::size_t>(index)].hasExitTime; };
        state.transitionsWaitForTime = std::any_of(out.anyStateTransitions.begin(), out.anyStateTransitions.end(), waits) ||
                                       std::any_of(state.transitions.begin(), state.transitions.end(), waits);
    }
    return out;
}

}  // namespace detail
}  // namespace platform
