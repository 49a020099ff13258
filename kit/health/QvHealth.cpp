/*
 * Holds a hit point value and reports its changes through callbacks. AddHealth and RemoveHealth go
 * through SetHealth, which does the clamping.
 */
#include "kit/health/QvHealth.h"

#include "kit/core/QvKitChecks.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace Quorvel::Health {

// Writes the value directly, so there is no clamping and no callback at the start.
void QvHealthBase::Start() { SetCurrentHealth(initialHealth); }

void QvHealth::SetHealth(float health) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined with
    // crossed bounds.
    SetCurrentHealth(std::clamp(health, 0.0f, std::max(maxHealth, 0.0f)));
    onSetHealth.Invoke(CurrentHealth());
    onHealthChange.Invoke(Ratio());
}

float QvHealth::GetHealth() {
    onGetHealth.Invoke();
    return CurrentHealth();
}

void QvHealth::AddHealth(float healthToAdd) {
    SetHealth(CurrentHealth() + healthToAdd);
    // At 95 of 100, adding 10 stores 100 but still passes 10 here.
    onAddHealth.Invoke(healthToAdd);
    onHealthChange.Invoke(Ratio());
}

void QvHealth::RemoveHealth(float healthToRemove) {
    SetHealth(CurrentHealth() - healthToRemove);
    onRemoveHealth.Invoke(healthToRemove);
    // Runs after each removal that ends at 0, even when health was 0 already.
    if (CurrentHealth() <= 0.0f) onZeroHealth.Invoke();
    onHealthChange.Invoke(Ratio());
}

void QvHealthBar::OnEnable() {
    if (!health) {
        Core::ReportMissingReference(*this, "health", _reportedHealth);
        return;
    }
    _connections.Connect(health->onHealthChange, [this](float ratio) {
        if (filler) filler->SetFillAmount(ratio);
    });
}

platform::Transform& QvHittablePoint::Point() {
    return hittablePoint ? hittablePoint->GetTransform() : GetTransform();
}

glm::vec3 QvHittablePoint::GetHittablePoint() { return Point().GetPosition(); }

void QvHittablePoint::SetHittablePoint(const glm::vec3& point) { Point().SetPosition(point); }

}  // namespace Quorvel::Health
