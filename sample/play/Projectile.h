#pragma once
// Whatever flies at a target and hurts it: a thrown ball, a dragged ball let go, a turret's shell.
//
// The projectile's collider is a trigger while it is armed, so it passes through nothing and
// reports what it touches; the first target it touches takes `damage`. A ball still on its curve
// is then stopped with the kit's BezierCurveEvent::Stop record: it bounces off the target and
// falls as a physics body. Whatever it hit or missed, it is gone `lifetime` seconds after it was
// armed.

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace sample {

class Projectile : public platform::Component {
public:
    float damage = 50.0f;   ///< hit points taken from the target it meets
    float lifetime = 3.0f;  ///< seconds from Arm() until the projectile is removed

    /// From now on the first target touched is hit. A resting ball is not armed.
    void Arm();
    bool IsArmed() const { return _armed; }
    bool HasHit() const { return _hit; }

    void OnTriggerEnter(platform::Collider& other) override;

private:
    bool _armed = false;
    bool _hit = false;
};

}  // namespace sample
