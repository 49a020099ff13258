#pragma once
// WaitForTIme: state behaviour of a unit's waiting state. Every update it lowers "RemainingTime"
// by the frame's game time until it is below 1e-6; the controller goes back to attacking once it
// has run out while "AnimationId" still asks for Attack. The count uses game time, not the
// controller's playback speed, so fast-forward speeds the clips but not the pause.

#include "platform/animation/StateMachineBehaviour.h"

namespace tarnhold {

class WaitForTIme final : public platform::StateMachineBehaviour {
public:
    /// Below this the pause is over.
    static constexpr float kDoneBelow = 1e-6f;

    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};

}  // namespace tarnhold
