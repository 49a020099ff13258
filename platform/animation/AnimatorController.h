#pragma once
// Animator controller assets: the parameters, states, clips, clip events and transitions that an
// Animator (Animator.h) plays. Content builds one controller per kind of model and shares it; an
// Animator never changes its controller.
//
//   auto controller = std::make_shared<platform::AnimatorController>("Soldier");
//   controller->AddInt("AnimationId").AddFloat("Fire Rate", 1.0f).AddFloat("RemainingTime");
//   controller->AddState("Idle", {"Idle", 1.0f, true});
//   controller->AddState("Attack", {"Swing", 0.8f, false, {{0.4f, "Shoot"}}}).AddBehaviour<Attack>();
//   controller->AddState("Wait", {"Ready", 1.0f, true}).AddBehaviour<WaitForTIme>();
//   controller->AddTransition("Attack", "Wait").AfterExitTime(1.0f);
//   controller->AddTransition("Wait", "Attack")
//       .When("AnimationId", platform::ConditionMode::Equals, 2)
//       .When("RemainingTime", platform::ConditionMode::Less, 1e-6f);
//   controller->AddTransition("", "Idle").When("AnimationId", platform::ConditionMode::Equals, 0);
//
// Names are hashed with Animator::StringToHash, the one hash for every name (parameters and
// states). Mistakes in an asset (a transition to a state that does not exist, a condition on an
// unknown parameter, a clip without length, two names with the same hash) are logged once, naming
// the controller, when it is first used; the faulty piece is left out and the rest works.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StateMachineBehaviour;

enum class AnimatorParameterType { Int, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
};

/// A moment in a clip that calls a named operation on the animated object's components
/// (GameObject::SendMessage). The optional arguments are readable by the receiving operation
/// through Animator::FiringEvent() while it runs.
struct AnimationEvent {
    AnimationEvent() = default;
    AnimationEvent(float time, std::string operation, float floatParameter = 0.0f, int intParameter = 0,
                   std::string stringParameter = {})
        : time(time), operation(std::move(operation)), floatParameter(floatParameter), intParameter(intParameter),
          stringParameter(std::move(stringParameter)) {}

    float time = 0.0f;  ///< seconds from the clip's start, 0..length (outside is clamped)
    std::string operation;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimationClip {
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {})
        : name(std::move(name)), length(length), loop(loop), events(std::move(events)) {}

    std::string name;
    float length = 1.0f;  ///< seconds at speed 1; must be > 0
    bool loop = false;
    std::vector<AnimationEvent> events;
};

enum class ConditionMode { Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Greater;
    float threshold = 0.0f;  ///< compared with an int parameter's value as a float
};

using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;  ///< multiplies the Animator's own speed; negative counts as 0
    /// Each Animator makes its own behaviour instances from these, in this order.
    std::vector<BehaviourFactory> behaviours;

    template <class T, class... Args>
    AnimatorState& AddBehaviour(Args... args) {
        behaviours.push_back([=] { return std::make_unique<T>(args...); });
        return *this;
    }
};

struct AnimatorTransition {
    std::string from;  ///< source state; empty = from any state (checked before the state's own)
    std::string to;
    std::vector<AnimatorCondition> conditions;  ///< all must hold
    /// With an exit time the transition waits until the source state's normalised time reaches
    /// exitTime (for a looping clip and exitTime < 1: that point within each loop).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// Seconds of blending. Poses are procedural, so the new state plays at once; during the blend
    /// IsInTransition() reads true and no other transition is taken. 0 = instant.
    float duration = 0.0f;
    /// Only for any-state transitions: may re-enter the state it leads to while already in it.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(std::string parameter, ConditionMode mode, float threshold) {
        conditions.push_back({std::move(parameter), mode, threshold});
        return *this;
    }
    AnimatorTransition& AfterExitTime(float normalisedTime) {
        hasExitTime = true;
        exitTime = normalisedTime;
        return *this;
    }
    AnimatorTransition& WithDuration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& ToSelf(bool allowed = true) {
        canTransitionToSelf = allowed;
        return *this;
    }
};

namespace detail {
struct CompiledController;
}

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller");
    ~AnimatorController();
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& GetName() const { return m_name; }

    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    /// The first state added is the default state unless SetDefaultState names another.
    /// The returned reference stays valid while the controller lives.
    AnimatorState& AddState(std::string name, AnimationClip clip, float speed = 1.0f);
    AnimatorController& SetDefaultState(std::string name);
    /// The name given to SetDefaultState; empty = the first state.
    const std::string& DefaultStateName() const { return m_defaultState; }
    /// `from` empty: from any state. The returned reference stays valid while the controller lives.
    AnimatorTransition& AddTransition(std::string from, std::string to);

    const std::deque<AnimatorParameter>& Parameters() const { return m_parameters; }
    const std::deque<AnimatorState>& States() const { return m_states; }
    const std::deque<AnimatorTransition>& Transitions() const { return m_transitions; }

    /// The resolved form Animators play; built on first use and again after any change.
    std::shared_ptr<const detail::CompiledController> Compiled() const;

private:
    std::string m_name;
    std::string m_defaultState;
    std::deque<AnimatorParameter> m_parameters;
    std::deque<AnimatorState> m_states;
    std::deque<AnimatorTransition> m_transitions;
    mutable std::shared_ptr<const detail::CompiledController> m_compiled;
};

}  // namespace platform
