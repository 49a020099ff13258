/*
 * Counts down a reload and, once it has run out, searches for a target, creates a shell at the
 * muzzle and launches it at the spot the target should reach. Only a shell that really left
 * restarts the reload; a failed attempt is repeated on the next frame.
 */
#include "sample/play/Turret.h"

#include "kit/physics/QvPhysicsBody.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "sample/play/Projectile.h"
#include "sample/play/Target.h"

namespace sample {

void Turret::Update() {
    _reload -= platform::Time::DeltaTime();
    if (_reload > 0.0f) return;
    // A turret with nothing in range keeps looking every frame, so it fires the moment one comes.
    if (Fire()) _reload = reloadSeconds;
}

bool Turret::Fire() {
    platform::GameObject* found = search ? search->Search() : nullptr;
    Target* target = found ? found->GetComponent<Target>() : nullptr;
    // Recorded before the checks below, so LastTarget() names a found target even when no shell
    // leaves.
    _lastTarget = target;
    if (!target || target->IsDown() || !muzzle || !aimMarker) return false;
    platform::GameObject* shell = platform::Instantiate(shellTemplate, muzzle->GetTransform().GetPosition());
    auto* body = shell ? shell->GetComponent<platform::Rigidbody>() : nullptr;
    auto* projectile = shell ? shell->GetComponent<Projectile>() : nullptr;
    if (!body || !projectile) {
        platform::Log::Error("Turret: the shell template has no body or projectile");
        if (shell) platform::Destroy(*shell);
        return false;
    }
    // The same `flightSeconds` feeds the lead and the launch: with 1 s and a target walking at 2
    // m/s, the marker sits 2 m ahead of it.
    aimMarker->GetTransform().SetPosition(target->LeadPoint(flightSeconds));
    if (!Quorvel::Physics::QvProjectileExtensions::LaunchProjectile(*body, aimMarker->GetTransform(), flightSeconds)) {
        platform::Destroy(*shell);
        return false;
    }
    projectile->Arm();
    ++_shots;
    return true;
}

}  // namespace sample
