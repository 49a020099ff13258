#pragma once
// AnimationsManager: a unit's one entry point to its animation controllers. It chooses the
// animation through "AnimationId", hands over the fire rate and sets the playback speed.
//
// Idle, Run and Death clear "RemainingTime" on the main controller, so a unit that comes within
// range after running can start its attack at once; Attack leaves it alone, so asking for Attack
// every physics step while in range never shortens or restarts the pause between attacks.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class Animator;
}

namespace tarnhold {

class AnimationsManager final : public platform::Component {
public:
    /// Values of "AnimationId".
    enum class Animations { Idle = 0, Run = 1, Attack = 2, Death = 3 };

    /// Hashes of the controller parameters, computed once.
    static int AnimationIdHash();
    static int FireRateHash();
    static int RemainingTimeHash();

    /// The main controller: takes the fire rate and the remaining time.
    platform::Ref<platform::Animator> animator;
    /// Further controllers animated in step with the body (an extra part of the model).
    std::vector<platform::Ref<platform::Animator>> extraAnimators;

    /// The last requested animation (Idle before the first request).
    Animations CurrentAnimation() const { return _currentAnimation; }

    /// "AnimationId" on the main controller and every extra one.
    void SetAnimationId(int id);
    void Idle();
    void Run();
    void Attack();
    void Death();
    /// "RemainingTime" = 0 on the main controller only.
    void ResetRemainingTime();
    /// "Fire Rate" on the main controller only (attacks per second).
    void SetFireRate(float fireRate);
    /// Playback speed of the main controller and every extra one.
    void SetAnimatorSpeed(float speed);

private:
    void Request(Animations animation, bool resetRemainingTime);

    Animations _currentAnimation = Animations::Idle;
};

}  // namespace tarnhold
