#pragma once
// AnimationEventsReceiver: sits next to a unit's Animator and turns the clip events `Shoot`,
// `EnableWeaponInHand` and `DisableWeaponInHand` into calls on the unit. With ignoreCalls set every
// event is dropped, so an extra animated part that plays the same clips does not attack twice.
//
// The operations are bound by name when the component is created, so the Animator's clip events
// (GameObject::SendMessage) reach them. Keep the Agent itself off the object that carries the
// Animator's events only through this receiver: the Agent binds no clip operations of its own.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tarnhold {

class Agent;

class AnimationEventsReceiver final : public platform::Component {
public:
    AnimationEventsReceiver();

    /// Drop every event.
    bool ignoreCalls = false;
    /// The unit that owns the model.
    platform::Ref<Agent> agent;

    /// The unit's DisableWeaponInHand, then its Shoot.
    void Shoot();
    void EnableWeaponInHand();
    void DisableWeaponInHand();
};

}  // namespace tarnhold
