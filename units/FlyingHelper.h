#pragma once
// FlyingHelper: the height of a flying unit. The navigation agent's base offset is the height at
// which the unit floats above its path; clip events start it rising (MinToMax) or descending
// (MaxToMin), and a dead unit sinks to its lowest height and then loses its navigation agent.
//
// Every frame the offset moves toward its goal by (goal - offset) x clamp(speed x frame time, 0, 1).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tarnhold {

class Agent;

class FlyingHelper final : public platform::Component {
public:
    FlyingHelper();

    platform::Ref<Agent> agent;
    /// Lowest and highest base offset, metres.
    float minBaseOffset = 0.0f;
    float maxBaseOffset = 0.0f;
    /// Rates of the rise and of the descent, per second.
    float minToMaxSpeed = 5.0f;
    float maxToMinSpeed = 20.0f;
    bool minToMax = false;
    bool maxToMin = false;

    /// Start rising.
    void MinToMax();
    /// Start descending.
    void MaxToMin();

    void Update() override;
};

}  // namespace tarnhold
