#pragma once
// The resolved form of an AnimatorController: names turned into indices and hashes, clips and
// events checked and sorted. Internal to the animation library.

#include "platform/animation/AnimatorController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

struct CompiledCondition {
    int parameter = -1;  // index into parameters
    ConditionMode mode = ConditionMode::Greater;
    float threshold = 0.0f;
};

struct CompiledTransition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = false;
};

struct CompiledState {
    std::string name;
    int hash = 0;
    std::string clipName;
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;  // sorted by time, times within [0, length]
    std::vector<BehaviourFactory> behaviours;
    std::vector<int> transitions;  // this state's own, in the order they were added
    // One of the transitions tried in this state (its own or an any-state one) waits for a clip
    // time; without one, only a parameter's change can make a transition ready.
    bool transitionsWaitForTime = false;
};

struct CompiledParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
};

struct CompiledController {
    std::string name;
    std::vector<CompiledParameter> parameters;
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> transitions;
    std::vector<int> anyStateTransitions;
    int defaultState = -1;

    int FindParameter(int hash) const {
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].hash == hash) return static_cast<int>(i);
        return -1;
    }
    int FindState(int hash) const {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].hash == hash) return static_cast<int>(i);
        return -1;
    }
};

CompiledController Compile(const AnimatorController& controller);

}  // namespace platform::detail
