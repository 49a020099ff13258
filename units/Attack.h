#pragma once
// Attack: state behaviour of a unit's attack state. On entry it starts the pause that follows the
// attack: "RemainingTime" = 1 / "Fire Rate" of the controller running the state. The pause itself
// counts down in the waiting state (WaitForTIme), so one attack takes the attack clip up to its
// `Shoot` event plus 1 / fire rate seconds, both divided by the playback speed.

#include "platform/animation/StateMachineBehaviour.h"

namespace tarnhold {

class Attack final : public platform::StateMachineBehaviour {
public:
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& state) override;
};

}  // namespace tarnhold
