#pragma once
// WaitForTIme: state behaviour of a unit's waiting state. Every update it lowers "RemainingTime"
// by the frame's game time times the controller's playback speed until it is below 1e-6; the
// controller goes back to attacking once it has run out while "AnimationId" still asks for Attack.
//
// The pause runs at the playback speed like the clips do. Counted on game time alone, a battle
// at 3x struck barely faster than at 1x while towers spawned three times as fast and units ran
// three times as fast: reinforcements replaced the fallen as fast as they fell, and near-even
// sides held each other in the middle of the field for many minutes.

#include "platform/animation/StateMachineBehaviour.h"

namespace tarnhold {

class WaitForTIme final : public platform::StateMachineBehaviour {
public:
    /// Below this the pause is over.
    static constexpr float kDoneBelow = 1e-6f;

    void OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};

}  // namespace tarnhold
