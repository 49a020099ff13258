#pragma once
// Animator: plays an AnimatorController on its GameObject.
//
// Parameters are addressed by hashed name (StringToHash, the one hash for every name; hash once
// and keep the number). Each frame the AnimationSystem service advances every enabled Animator by
// the frame's game time × its speed × the state's speed, so time scale 0 freezes clip time. One
// update: the current clip advances and its events fire; the state's behaviours get
// OnStateUpdate; then at most one transition is taken (any-state transitions first, then the
// state's own in the order they were added).
//
// Clip events call GetGameObject().SendMessage(operation). Each event fires once per pass of the
// clip, also when one frame spans several events, and again on every loop of a looping clip. An
// event at time 0 fires on the first update after the state is entered. An operation that no
// component has is logged once per Animator and operation.
//
// Disabling the Animator (or its object) stops it where it is. Enabling it again starts over from
// the default state with default parameters, unless SetKeepStateOnDisable(true).

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectHeap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StateMachineBehaviour;

namespace detail {
struct CompiledController;
}

struct AnimatorStateInfo {
    int nameHash = 0;          ///< StringToHash of the state's name; 0 when there is no state
    /// Time in the state divided by the clip length: 0 at entry, 1 at the end of the first pass;
    /// a looping clip keeps counting (2.25 = a quarter into the third pass), a clip that does not
    /// loop keeps counting past 1 while it holds its last pose.
    float normalizedTime = 0.0f;
    float length = 0.0f;       ///< clip length in seconds at speed 1
    float speed = 1.0f;        ///< the state's speed × the Animator's speed
    bool loop = false;

    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    /// 32-bit FNV-1a of the bytes of `name`, as an int. Case-sensitive.
    static int StringToHash(std::string_view name);

    /// Takes the controller (shared; it must be fully built). Starts in its default state at the
    /// next update. Null detaches: the Animator does nothing.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return m_controller.get(); }

    // --- Parameters (unknown names and type mismatches are logged once and ignored) ---
    void SetInteger(int hash, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    /// 0 for an unknown parameter.
    int GetInteger(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    bool HasParameter(int hash) const;

    /// Playback speed, multiplying every state's speed. Default 1; negative or non-finite
    /// values are refused with a log line.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_speed; }
    /// Kept for presentation; clips carry no root displacement, so nothing is moved by it.
    void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }
    bool GetApplyRootMotion() const { return m_applyRootMotion; }
    void SetKeepStateOnDisable(bool keep) { m_keepStateOnDisable = keep; }
    bool GetKeepStateOnDisable() const { return m_keepStateOnDisable; }

    /// The state now playing (the default state before the first update).
    AnimatorStateInfo GetCurrentStateInfo() const;
    /// During a transition's blend time.
    bool IsInTransition() const { return m_blendLeft > 0.0f; }

    /// Switches to the state at once (exit and entry behaviours run now), at the given normalised
    /// time, also when it is the current state. An unknown state is logged and nothing changes.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateHash, float normalizedTime = 0.0f);
    /// Back to the default state and the default parameter values (entry runs at the next update).
    void Rebind();

    /// While a clip event's operation runs: that event (its arguments); nullptr otherwise.
    static const AnimationEvent* FiringEvent();

    /// Advances by `deltaTime` game seconds. Called by AnimationSystem; tests may call it directly.
    void Tick(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
    };

    void ResetToDefaults();
    void EnterState(int state, double timeSeconds, float blend);
    void ExitState();
    void AdvanceClip(double stateDelta);
    void FireEvent(const AnimationEvent& event);
    int FindTransition(double previousNormalised) const;
    bool TransitionReady(int transition, double previousNormalised) const;
    void TakeTransition(int transition);
    AnimatorStateInfo InfoFor(int state) const;
    bool StateUpdates(int state) const;
    const std::unique_ptr<StateMachineBehaviour>* BehavioursOf(int state) const;
    void WarnOnce(std::string key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::shared_ptr<const detail::CompiledController> m_compiled;
    using Behaviours = PoolVector<std::unique_ptr<StateMachineBehaviour>>;
    PoolVector<Value> m_values;
    PoolVector<Behaviours> m_behaviours;  // per state

    int m_state = -1;
    bool m_stateUpdates = false;  // a behaviour of the current state may act in OnStateUpdate
    double m_time = 0.0;        // seconds into the current state, at clip speed 1
    bool m_entryPending = true; // the state's OnStateEnter has not run yet
    bool m_freshState = true;   // no clip time has passed since entry (events at 0 still due)
    std::uint64_t m_serial = 0; // moves on at every state change, so a running update can tell
    // Moves on whenever a parameter takes a new value. With m_serial it tells that no transition
    // can have become ready since the last search found none (m_quietSerial, m_quietValues), in a
    // state whose transitions wait for no clip time: units ask for the animation they already
    // play every physics step, and the search then tested every condition again for nothing.
    std::uint64_t m_valuesVersion = 0;
    std::uint64_t m_quietSerial = ~std::uint64_t{0};
    std::uint64_t m_quietValues = 0;
    float m_blendLeft = 0.0f;
    float m_speed = 1.0f;
    bool m_applyRootMotion = false;
    bool m_keepStateOnDisable = false;
    bool m_wasEnabled = false;
    bool m_inSystem = false;
    // Between OnEnable and OnDisable. The engine calls those on every change that matters (the
    // component's flag, its object's or an ancestor's active flag, a new parent), so the system
    // and Tick (after every callback) read this rather than walk the hierarchy.
    bool m_driven = false;
    int m_depth = 0;            // nesting of Tick and Play, for safe controller swaps
    // What a controller swap inside an update replaced: callbacks still running may use it (the
    // event being fired, the state being updated) until the outermost update is over.
    std::vector<Behaviours> m_retired;
    std::vector<std::shared_ptr<const detail::CompiledController>> m_retiredCompiled;
    // The current state's behaviours, for the system to ask for a few animators ahead.
    const std::unique_ptr<StateMachineBehaviour>* m_stateBehaviours = nullptr;
    mutable std::vector<std::string> m_warned;

    friend class AnimationSystem;
};

}  // namespace platform
