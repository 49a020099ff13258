#include "sample/play/Projectile.h"

#include "framework/events/BezierCurveEvent.h"
#include "kit/curves/QvBezierCurve.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "sample/play/Target.h"

namespace sample {

void Projectile::Arm() {
    if (_armed) return;
    _armed = true;
    platform::Destroy(GetGameObject(), lifetime);
}

void Projectile::OnTriggerEnter(platform::Collider& other) {
    if (!_armed || _hit) return;
    Target* target = other.GetGameObject().GetComponent<Target>();
    if (!target || target->IsDown()) return;
    _hit = true;
    target->Hit(damage);
    // A ball on its curve bounces back off the target instead of flying through it.
    if (auto* curve = GetGameObject().GetComponent<Quorvel::Curves::QvBezierCurve>(); curve && curve->IsRunning())
        Quorvel::Events::BezierCurveEvent::Stop(GetGameObject());
}

}  // namespace sample
