/*
 * Sets the pause between attacks from the fire rate.
 */
#include "units/Attack.h"

#include "units/AnimationsManager.h"

namespace tarnhold {

void Attack::OnStateEnter(platform::Animator& animator, const platform::AnimatorStateInfo& /*state*/) {
    const float fireRate = animator.GetFloat(AnimationsManager::FireRateHash());
    // A fire rate of 2 gives a pause of 0.5.
    animator.SetFloat(AnimationsManager::RemainingTimeHash(), 1.0f / fireRate);
}

}  // namespace tarnhold
