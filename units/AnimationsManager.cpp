/*
 * Writes animation state into a main controller and, for the id and playback speed, into the extra
 * controllers too. Idle, Run, Attack and Death all go through Request, which sets the id, records
 * it and clears the remaining time if asked. Empty controller references are skipped one by one,
 * so a missing main controller does not stop the extras.
 */
#include "units/AnimationsManager.h"

#include "platform/animation/Animator.h"

namespace tarnhold {

int AnimationsManager::AnimationIdHash() {
    static const int hash = platform::Animator::StringToHash("AnimationId");
    return hash;
}

int AnimationsManager::FireRateHash() {
    static const int hash = platform::Animator::StringToHash("Fire Rate");
    return hash;
}

int AnimationsManager::RemainingTimeHash() {
    static const int hash = platform::Animator::StringToHash("RemainingTime");
    return hash;
}

void AnimationsManager::SetAnimationId(int id) {
    if (platform::Animator* main = animator.Get()) main->SetInteger(AnimationIdHash(), id);
    for (const auto& extra : extraAnimators)
        if (platform::Animator* other = extra.Get()) other->SetInteger(AnimationIdHash(), id);
}

// Run, for example, writes 1 to "AnimationId" and 0 to "RemainingTime". The request is recorded
// even when no controller is there to receive it, so CurrentAnimation reports what was asked for,
// not what is playing.
void AnimationsManager::Request(Animations animation, bool resetRemainingTime) {
    SetAnimationId(static_cast<int>(animation));
    _currentAnimation = animation;
    if (resetRemainingTime) ResetRemainingTime();
}

void AnimationsManager::Idle() { Request(Animations::Idle, true); }
void AnimationsManager::Run() { Request(Animations::Run, true); }
void AnimationsManager::Attack() { Request(Animations::Attack, false); }
void AnimationsManager::Death() { Request(Animations::Death, true); }

void AnimationsManager::ResetRemainingTime() {
    if (platform::Animator* main = animator.Get()) main->SetFloat(RemainingTimeHash(), 0.0f);
}

void AnimationsManager::SetFireRate(float fireRate) {
    if (platform::Animator* main = animator.Get()) main->SetFloat(FireRateHash(), fireRate);
}

void AnimationsManager::SetAnimatorSpeed(float speed) {
    if (platform::Animator* main = animator.Get()) main->SetSpeed(speed);
    for (const auto& extra : extraAnimators)
        if (platform::Animator* other = extra.Get()) other->SetSpeed(speed);
}

}  // namespace tarnhold
