/*
 * Counts the wait down in an animator parameter, keeping no state in the behaviour itself.
 */
#include "units/WaitForTIme.h"

#include "platform/core/Time.h"
#include "units/AnimationsManager.h"

namespace tarnhold {

void WaitForTIme::OnStateUpdate(platform::Animator& animator, const platform::AnimatorStateInfo& /*state*/) {
    const float remaining = animator.GetFloat(AnimationsManager::RemainingTimeHash());
    if (remaining < kDoneBelow) return;
    // The last step may land below zero: 0.01 left, minus 0.016 at speed 3, stores -0.038.
    animator.SetFloat(AnimationsManager::RemainingTimeHash(), remaining - platform::Time::DeltaTime() * animator.GetSpeed());
}

}  // namespace tarnhold
