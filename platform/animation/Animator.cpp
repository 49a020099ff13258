/*
 * Runs an animation state machine: parameters drive transitions, a clock in seconds drives clip
 * events, and each state's behaviours are told of entry, update and exit. Tick is the per-frame
 * path: pending entry, clip advance, behaviour updates, blend, then at most one transition.
 * Behaviours and event receivers may call back into the animator, so m_serial changes with every
 * entry or reset, and callers compare it after each callback to abandon stale work. m_depth tells
 * SetController when replaced objects may still be in use.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/CompiledController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// A frame longer than this many passes of a looping clip fires only the last ones: a clip of a
// few milliseconds must not turn one slow frame into thousands of calls.
constexpr std::int64_t kMaxPassesPerUpdate = 64;

// Set only while FireEvent is sending, so a receiver can ask which event called it.
const AnimationEvent* s_firingEvent = nullptr;

// Keeps the nesting count right on every way out of an update, early returns included.
struct DepthGuard {
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    int& m_depth;
};

}  // namespace

// A nameHash of 0 matches nothing, even a name that hashes to 0.
bool AnimatorStateInfo::IsName(std::string_view name) const { return nameHash != 0 && nameHash == Animator::StringToHash(name); }

Animator::Animator() = default;
Animator::~Animator() = default;

// This is 32-bit FNV-1a. The cast to an unsigned byte gives non-ASCII characters the same hash
// whether char is signed or not, and the unsigned multiplication wraps by definition.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

const AnimationEvent* Animator::FiringEvent() { return s_firingEvent; }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Behaviours may be running right now (a behaviour swapping its own controller); they stay
    // alive until the outermost update is over.
    if (m_depth > 0) {
        // Moving a list leaves the behaviour objects where they are, so the one now running stays
        // valid. The old compiled data is kept as well, because AdvanceClip may still hold
        // references into it.
        for (auto& list : m_behaviours) m_retired.push_back(std::move(list));
        m_retiredCompiled.push_back(m_compiled);
    }
    m_behaviours.clear();
    m_controller = std::move(controller);
    m_compiled = m_controller ? m_controller->Compiled() : nullptr;
    if (m_compiled) {
        m_behaviours.resize(m_compiled->states.size());
        for (std::size_t s = 0; s < m_compiled->states.size(); ++s) {
            for (const BehaviourFactory& make : m_compiled->states[s].behaviours) {
                // An empty factory and one that returns null are treated alike: logged and left
                // out, so the lists hold no null entries.
                std::unique_ptr<StateMachineBehaviour> behaviour = make ? make() : nullptr;
                if (behaviour)
                    m_behaviours[s].push_back(std::move(behaviour));
                else
                    Log::Error("{}: a behaviour of state '{}' could not be made", Describe(), m_compiled->states[s].name);
            }
        }
    }
    m_warned.clear();
    ResetToDefaults();
}

// Runs no behaviour itself: exit calls are skipped, and the default state's entry is left pending
// for the next Tick. The new serial makes any loop further up the stack stop, and also outdates
// the quiet mark that Tick uses to skip transition searches.
void Animator::ResetToDefaults() {
    m_values.clear();
    if (m_compiled) {
        for (const auto& p : m_compiled->parameters) m_values.push_back({p.defaultFloat, p.defaultInt});
    }
    m_state = m_compiled ? m_compiled->defaultState : -1;
    m_stateUpdates = StateUpdates(m_state);
    m_stateBehaviours = BehavioursOf(m_state);
    m_time = 0.0;
    m_entryPending = true;
    m_freshState = true;
    m_blendLeft = 0.0f;
    ++m_serial;
}

void Animator::Rebind() { ResetToDefaults(); }

// Keys carry a prefix for the kind of problem, so an unknown parameter and a wrong type are
// reported separately. SetController empties the list, so a new controller warns afresh.
void Animator::WarnOnce(std::string key, const std::string& message) const {
    for (const std::string& k : m_warned)
        if (k == key) return;
    m_warned.push_back(std::move(key));
    Log::Warning("{}", message);
}

// --- Parameters ---

void Animator::SetInteger(int hash, int value) {
    int index = m_compiled ? m_compiled->FindParameter(hash) : -1;
    if (index < 0) {
        WarnOnce(fmt::format("p{}", hash), fmt::format("{}: no parameter with hash {}", Describe(), hash));
        return;
    }
    if (m_compiled->parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::Int) {
        WarnOnce(fmt::format("t{}", hash), fmt::format("{}: parameter '{}' is a float, not an integer", Describe(),
                                                       m_compiled->parameters[static_cast<std::size_t>(index)].name));
        return;
    }
    int& slot = m_values[static_cast<std::size_t>(index)].i;
    // Writing the same value must not raise the version, or Tick would search the transitions
    // again for nothing.
    if (slot == value) return;
    slot = value;
    ++m_valuesVersion;
}

void Animator::SetFloat(int hash, float value) {
    int index = m_compiled ? m_compiled->FindParameter(hash) : -1;
    if (index < 0) {
        WarnOnce(fmt::format("p{}", hash), fmt::format("{}: no parameter with hash {}", Describe(), hash));
        return;
    }
    if (m_compiled->parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
        WarnOnce(fmt::format("t{}", hash), fmt::format("{}: parameter '{}' is an integer, not a float", Describe(),
                                                       m_compiled->parameters[static_cast<std::size_t>(index)].name));
        return;
    }
    float& slot = m_values[static_cast<std::size_t>(index)].f;
    // Compared bit for bit, so that a NaN written again counts as no change, and -0 as one.
    if (std::memcmp(&slot, &value, sizeof value) == 0) return;
    slot = value;
    ++m_valuesVersion;
}

// Unlike the setters, the getters give no warning: an unknown parameter reads as 0, and the other
// type is converted, so a float of 2.9 reads as 2.
int Animator::GetInteger(int hash) const {
    int index = m_compiled ? m_compiled->FindParameter(hash) : -1;
    if (index < 0) return 0;
    const Value& v = m_values[static_cast<std::size_t>(index)];
    return m_compiled->parameters[static_cast<std::size_t>(index)].type == AnimatorParameterType::Int ? v.i
                                                                                                    : static_cast<int>(v.f);
}

float Animator::GetFloat(int hash) const {
    int index = m_compiled ? m_compiled->FindParameter(hash) : -1;
    if (index < 0) return 0.0f;
    const Value& v = m_values[static_cast<std::size_t>(index)];
    return m_compiled->parameters[static_cast<std::size_t>(index)].type == AnimatorParameterType::Float
               ? v.f
               : static_cast<float>(v.i);
}

bool Animator::HasParameter(int hash) const { return m_compiled && m_compiled->FindParameter(hash) >= 0; }

void Animator::SetSpeed(float speed) {
    // Zero is allowed: Tick then skips the clip advance but still updates behaviours, and a blend
    // in progress does not run down.
    if (!std::isfinite(speed) || speed < 0.0f) {
        Log::Warning("{}: playback speed {} refused; it stays {}", Describe(), speed, m_speed);
        return;
    }
    m_speed = speed;
}

// --- State ---

AnimatorStateInfo Animator::InfoFor(int state) const {
    AnimatorStateInfo info;
    if (!m_compiled || state < 0) return info;
    const detail::CompiledState& s = m_compiled->states[static_cast<std::size_t>(state)];
    info.nameHash = s.hash;
    info.length = s.length;
    // Not wrapped for loops: 5 seconds into a 2-second clip gives 2.5, two full passes and half of
    // the third.
    info.normalizedTime = static_cast<float>(m_time / s.length);
    info.speed = s.speed * m_speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const { return InfoFor(m_state); }

bool Animator::StateUpdates(int state) const {
    if (state < 0 || static_cast<std::size_t>(state) >= m_behaviours.size()) return false;
    for (const auto& behaviour : m_behaviours[static_cast<std::size_t>(state)])
        if (!behaviour->m_noStateUpdate) return true;
    return false;
}

// The pointer goes into a list's own storage, so it must be refreshed whenever the state or the
// lists change, as ResetToDefaults and EnterState do. AnimationSystem uses it for prefetching.
const std::unique_ptr<StateMachineBehaviour>* Animator::BehavioursOf(int state) const {
    if (state < 0 || static_cast<std::size_t>(state) >= m_behaviours.size()) return nullptr;
    return m_behaviours[static_cast<std::size_t>(state)].data();
}

// All fields are set before the first behaviour runs, so a behaviour already sees the new state
// and time. If one starts another state, the serial differs and the remaining behaviours of this
// state get no entry call.
void Animator::EnterState(int state, double timeSeconds, float blend) {
    m_state = state;
    m_stateUpdates = StateUpdates(state);
    m_stateBehaviours = BehavioursOf(state);
    m_time = std::max(0.0, timeSeconds);
    m_entryPending = false;
    m_freshState = true;
    m_blendLeft = blend;
    const std::uint64_t serial = ++m_serial;
    auto& behaviours = m_behaviours[static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        behaviours[i]->OnStateEnter(*this, InfoFor(state));
        if (m_serial != serial || !IsAlive()) return;
    }
}

void Animator::ExitState() {
    // A pending entry means this state's behaviours have not been entered, or have already been
    // told to exit, so no exit is owed.
    if (m_state < 0 || m_entryPending) return;
    // Marked first, so a Play from inside an exit behaviour does not exit this state twice.
    m_entryPending = true;
    const std::uint64_t serial = m_serial;
    const int state = m_state;
    auto& behaviours = m_behaviours[static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        behaviours[i]->OnStateExit(*this, InfoFor(state));
        if (m_serial != serial || !IsAlive()) return;
    }
}

void Animator::Play(int stateHash, float normalizedTime) {
    int state = m_compiled ? m_compiled->FindState(stateHash) : -1;
    if (state < 0) {
        Log::Warning("{}: Play: no state with hash {}", Describe(), stateHash);
        return;
    }
    DepthGuard guard(m_depth);
    const std::uint64_t serial = m_serial;
    ExitState();
    // An exit behaviour that called Play itself has already chosen a state; that choice stands and
    // this request is dropped.
    if (m_serial != serial || !IsAlive()) return;
    float t = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    // A normalizedTime of 0.5 on a 2-second clip starts at 1 second; EnterState raises negative
    // times to 0.
    EnterState(state, static_cast<double>(t) * m_compiled->states[static_cast<std::size_t>(state)].length, 0.0f);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    // Checked here as well so that the warning can show the name, which the hash overload no
    // longer has.
    if (!m_compiled || m_compiled->FindState(StringToHash(stateName)) < 0) {
        Log::Warning("{}: Play: no state '{}'", Describe(), stateName);
        return;
    }
    Play(StringToHash(stateName), normalizedTime);
}

// --- Update ---

void Animator::FireEvent(const AnimationEvent& event) {
    // Restoring the outer event in a destructor keeps FiringEvent right when a receiver triggers
    // another event or throws.
    struct Firing {
        explicit Firing(const AnimationEvent& e) : outer(s_firingEvent) { s_firingEvent = &e; }
        ~Firing() { s_firingEvent = outer; }
        const AnimationEvent* outer;
    } firing(event);
    bool handled = GetGameObject().SendMessage(event.operation);
    if (!handled) {
        const auto& state = m_compiled->states[static_cast<std::size_t>(m_state)];
        WarnOnce(fmt::format("e{}", event.operation),
                 fmt::format("{}: event '{}' of clip '{}' has no receiver", Describe(), event.operation, state.clipName));
    }
}

void Animator::AdvanceClip(double delta) {
    const detail::CompiledState& s = m_compiled->states[static_cast<std::size_t>(m_state)];
    const double length = s.length;
    const double previous = m_time;
    const double next = previous + delta;
    // Only the first advance after an entry includes its starting instant, so an event at time 0
    // fires once. Later frames exclude it, since the frame before already covered that instant.
    const bool includeStart = m_freshState;
    m_freshState = false;
    // Stored before events fire, so receivers read the new time and a Play from one of them is not
    // overwritten afterwards.
    m_time = next;
    if (s.events.empty()) return;

    const std::uint64_t serial = m_serial;
    // An event is due after `previous` and up to `next` inclusive. In a 1-second loop going from
    // 0.9 to 1.3, an event at 0.2 is not due in pass 0 but is due in pass 1, at 1.2.
    auto due = [&](double at, bool wholePass) {
        return at <= next && (wholePass || at > previous || (includeStart && at >= previous));
    };
    if (!s.loop) {
        for (const AnimationEvent& e : s.events) {
            if (!due(e.time, false)) continue;
            FireEvent(e);
            if (m_serial != serial || !IsAlive() || !m_driven) return;
        }
        return;
    }
    std::int64_t first = static_cast<std::int64_t>(std::floor(previous / length));
    const std::int64_t last = static_cast<std::int64_t>(std::floor(next / length));
    bool skipped = false;
    // A step spanning passes 0 to 999 is cut to 936 to 999, which is 64 passes. Only events are
    // dropped; m_time has taken the whole step.
    if (last - first >= kMaxPassesPerUpdate) {
        first = last - kMaxPassesPerUpdate + 1;
        skipped = true;
    }
    for (std::int64_t pass = first; pass <= last; ++pass) {
        const double base = static_cast<double>(pass) * length;
        for (const AnimationEvent& e : s.events) {
            if (!due(base + e.time, skipped && pass == first)) continue;
            FireEvent(e);
            // The receiver may have changed state, destroyed the animator or disabled it; the rest
            // of this clip's events then no longer apply.
            if (m_serial != serial || !IsAlive() || !m_driven) return;
        }
    }
}

bool Animator::TransitionReady(int index, double previousNormalised) const {
    const detail::CompiledTransition& t = m_compiled->transitions[static_cast<std::size_t>(index)];
    // A negative `from` marks a transition from any state, which could otherwise restart its own
    // target on every search.
    if (t.from < 0 && t.to == m_state && !t.canTransitionToSelf) return false;
    if (t.hasExitTime) {
        const detail::CompiledState& s = m_compiled->states[static_cast<std::size_t>(m_state)];
        const double now = m_time / s.length;
        bool reached;
        if (s.loop && t.exitTime < 1.0f) {
            // The second test catches a frame that jumps over the exit point into the next pass:
            // from 0.85 to 1.05 with an exit time of 0.9, the fraction is only 0.05, but the pass
            // number rose from 0 to 1.
            reached = (now - std::floor(now)) >= t.exitTime || std::floor(now) > std::floor(previousNormalised);
        } else {
            // Here the exit time counts total passes, and the small margin lets 0.9999995 reach 1
            // despite rounding.
            reached = now + 1e-6 >= t.exitTime;
        }
        if (!reached) return false;
    }
    // Every condition must hold, so an empty list passes. A NaN parameter fails all comparisons
    // but NotEqual.
    for (const detail::CompiledCondition& c : t.conditions) {
        const detail::CompiledParameter& p = m_compiled->parameters[static_cast<std::size_t>(c.parameter)];
        const Value& v = m_values[static_cast<std::size_t>(c.parameter)];
        const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Greater: holds = value > c.threshold; break;
            case ConditionMode::Less: holds = value < c.threshold; break;
            case ConditionMode::Equals: holds = value == c.threshold; break;
            case ConditionMode::NotEqual: holds = value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// The first ready transition wins, and any-state ones are tried before the state's own, so list
// order is priority.
int Animator::FindTransition(double previousNormalised) const {
    for (int index : m_compiled->anyStateTransitions)
        if (TransitionReady(index, previousNormalised)) return index;
    for (int index : m_compiled->states[static_cast<std::size_t>(m_state)].transitions)
        if (TransitionReady(index, previousNormalised)) return index;
    return -1;
}

void Animator::TakeTransition(int index) {
    const detail::CompiledTransition& t = m_compiled->transitions[static_cast<std::size_t>(index)];
    const int to = t.to;
    const float blend = t.duration;
    const std::uint64_t serial = m_serial;
    ExitState();
    if (m_serial != serial || !IsAlive()) return;
    EnterState(to, 0.0, blend);
}

void Animator::Tick(float deltaTime) {
    if (!m_compiled || m_state < 0) return;
    // Only the outermost call may free retired objects; in a nested one their code may still be on
    // the stack.
    if (m_depth == 0) {
        m_retired.clear();
        m_retiredCompiled.clear();
    }
    DepthGuard guard(m_depth);

    if (m_entryPending) {
        EnterState(m_state, m_time, m_blendLeft);
        if (!IsAlive() || !m_compiled) return;
    }
    // Read after the pending entry, because an entry behaviour may already have moved on to
    // another state.
    const std::uint64_t serial = m_serial;
    const detail::CompiledState& state = m_compiled->states[static_cast<std::size_t>(m_state)];
    // A negative or non-finite frame time counts as 0. Otherwise both speeds multiply: 0.1 seconds
    // at speeds 2 and 1.5 advances the clip by 0.3.
    const double delta = (std::isfinite(deltaTime) && deltaTime > 0.0f)
                             ? static_cast<double>(deltaTime) * m_speed * state.speed
                             : 0.0;
    const double previousNormalised = m_time / state.length;
    if (delta > 0.0) {
        AdvanceClip(delta);
        if (m_serial != serial || !IsAlive() || !m_driven) return;
    }

    if (m_stateUpdates) {
        auto& behaviours = m_behaviours[static_cast<std::size_t>(m_state)];
        const AnimatorStateInfo info = InfoFor(m_state);
        bool foundIdle = false;
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            StateMachineBehaviour& behaviour = *behaviours[i];
            if (behaviour.m_noStateUpdate) continue;
            behaviour.OnStateUpdate(*this, info);
            if (m_serial != serial || !IsAlive() || !m_driven) return;
            foundIdle |= behaviour.m_noStateUpdate;
        }
        // A behaviour can become marked during its own call. Recomputing then lets later frames
        // skip this loop once none is left to update.
        if (foundIdle) m_stateUpdates = StateUpdates(m_state);
    }

    // The blend runs in clip time, scaled by both speeds, and blocks transitions, including on the
    // frame that ends it: 0.25 with steps of 0.1 takes three frames, and the fourth searches
    // again.
    if (m_blendLeft > 0.0f) {
        m_blendLeft = std::max(0.0f, m_blendLeft - static_cast<float>(delta));
        return;
    }
    // Nothing was ready for this same entry and these same values, so the search would fail again.
    if (m_quietSerial == m_serial && m_quietValues == m_valuesVersion) return;
    int transition = FindTransition(previousNormalised);
    if (transition >= 0) {
        TakeTransition(transition);
    } else if (!state.transitionsWaitForTime) {
        m_quietSerial = m_serial;
        m_quietValues = m_valuesVersion;
    }
}

// --- Lifecycle ---

void Animator::OnEnable() {
    // The first enable keeps parameters set beforehand; later ones start over unless
    // m_keepStateOnDisable is set.
    if (m_wasEnabled && !m_keepStateOnDisable) ResetToDefaults();
    m_wasEnabled = true;
    m_driven = true;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    AnimationSystem* system = engine->FindService<AnimationSystem>();
    if (!system) system = &engine->AddService<AnimationSystem>();
    // Register ignores an animator still on its list, so disabling and enabling between two passes
    // does not make it tick twice.
    system->Register(*this);
}

void Animator::OnDisable() {
    // The service drops it on its next pass, unless it is enabled again before.
    m_driven = false;
}

}  // namespace platform
