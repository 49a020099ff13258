/*
 * Passes named animation events on to a unit through its agent reference. An event is dropped when
 * ignoreCalls is set or the reference yields no unit.
 */
#include "units/AnimationEventsReceiver.h"

#include "units/Agent.h"

namespace tarnhold {

AnimationEventsReceiver::AnimationEventsReceiver() {
    BindOperation("Shoot", [this] { Shoot(); });
    BindOperation("EnableWeaponInHand", [this] { EnableWeaponInHand(); });
    BindOperation("DisableWeaponInHand", [this] { DisableWeaponInHand(); });
}

void AnimationEventsReceiver::Shoot() {
    if (ignoreCalls) return;
    Agent* unit = agent.Get();
    if (!unit) return;
    // The weapon call comes before the shot, and both go to the one unit read above.
    unit->DisableWeaponInHand();
    unit->Shoot();
}

void AnimationEventsReceiver::EnableWeaponInHand() {
    if (ignoreCalls) return;
    if (Agent* unit = agent.Get()) unit->EnableWeaponInHand();
}

void AnimationEventsReceiver::DisableWeaponInHand() {
    if (ignoreCalls) return;
    if (Agent* unit = agent.Get()) unit->DisableWeaponInHand();
}

}  // namespace tarnhold
