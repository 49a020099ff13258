#pragma once
// Animation controller assets of the three unit kinds. Every controller has the parameters
// "AnimationId" (int), "Fire Rate" (float, default 1) and "RemainingTime" (float) and the states
//
//   Idle    looping       AnimationId 0 from any state
//   Run     looping       AnimationId 1 from any state
//   Attack  one pass      from Idle, Run or Wait when AnimationId is 2 and RemainingTime < 1e-6;
//                         carries Attack (starts the pause); its clip ends with the `Shoot` event
//   Wait    looping       after the attack clip has played to its end; carries WaitForTIme
//   Death   one pass      AnimationId 3 from any state
//
// Because `Shoot` sits at the very end of the attack clip, one attack takes (attackLength + 1 / fire
// rate) / playback speed seconds (give or take a frame). The archer's clip also shows the arrow in
// hand (`EnableWeaponInHand`) while drawing; `Shoot` hides it again.
//
// The assets are built once per process and shared; an Animator never changes them.

#include "platform/animation/AnimatorController.h"

#include <memory>
#include <string>

namespace tarnhold {

/// Clip timing of one unit kind, seconds at playback speed 1.
struct UnitClipTimes {
    float idleLength = 1.0f;
    float runLength = 0.6f;
    /// The attack clip; `Shoot` fires at its end.
    float attackLength = 0.6f;
    /// Seconds into the attack clip at which the weapon is shown; negative: no weapon events.
    float weaponShownAt = -1.0f;
    float waitLength = 1.0f;
    float deathLength = 1.0f;
};

/// Timing of the three kinds' clips.
UnitClipTimes SoldierClipTimes();
UnitClipTimes ArcherClipTimes();
UnitClipTimes DinoClipTimes();

/// A controller laid out as above with the given timing.
std::shared_ptr<platform::AnimatorController> MakeUnitController(std::string name, const UnitClipTimes& times);

/// The shared controllers of soldiers, archers and dinos.
std::shared_ptr<const platform::AnimatorController> SoldierController();
std::shared_ptr<const platform::AnimatorController> ArcherController();
std::shared_ptr<const platform::AnimatorController> DinoController();

}  // namespace tarnhold
