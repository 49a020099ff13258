#pragma once
// Hit points: a health value kept within 0..maxHealth, with a callback list for every kind of
// change, a bar that mirrors the ratio, and the point attackers aim at.
//
//   auto& health = target.AddComponent<QvHealth>();
//   health.maxHealth = health.initialHealth = 30;
//   health.onZeroHealth.Add([&] { Destroy(target); });
//   health.RemoveHealth(10);   // onSetHealth(20), onHealthChange(2/3), onRemoveHealth(10), onHealthChange(2/3)
//
// Configurations use a positive maxHealth: the ratio of a zero maximum is not a number.

#include "kit/core/QvCallbackList.h"
#include "kit/core/QvCallbackListOf.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiImage.h"

namespace Quorvel::Health {

class IQvHealth {
public:
    virtual ~IQvHealth() = default;
};
class IQvSetHealth {
public:
    virtual ~IQvSetHealth() = default;
    virtual void SetHealth(float health) = 0;
};
class IQvGetHealth {
public:
    virtual ~IQvGetHealth() = default;
    virtual float GetHealth() = 0;
};

class QvHealthBase : public platform::Component, public IQvHealth, public IQvSetHealth, public IQvGetHealth {
public:
    float initialHealth = 0.0f;
    float maxHealth = 0.0f;

    float CurrentHealth() const { return _currentHealth; }

    void Start() override;
    void SetHealth(float health) override = 0;
    float GetHealth() override = 0;
    virtual void AddHealth(float healthToAdd) = 0;
    virtual void RemoveHealth(float healthToRemove) = 0;

protected:
    void SetCurrentHealth(float health) { _currentHealth = health; }

private:
    float _currentHealth = 0.0f;
};

class QvHealth : public QvHealthBase {
public:
    QvHealth() {
        initialHealth = 100.0f;
        maxHealth = 100.0f;
    }

    Core::QvCallbackListOf<float> onSetHealth;     ///< the new health
    Core::QvCallbackList onGetHealth;
    Core::QvCallbackList onZeroHealth;
    Core::QvCallbackListOf<float> onAddHealth;     ///< the amount asked for, not what fitted
    Core::QvCallbackListOf<float> onRemoveHealth;  ///< the amount asked for
    Core::QvCallbackListOf<float> onHealthChange;  ///< current ÷ maximum

    void SetHealth(float health) override;
    float GetHealth() override;
    void AddHealth(float healthToAdd) override;
    void RemoveHealth(float healthToRemove) override;

private:
    float Ratio() const { return CurrentHealth() / maxHealth; }
};

/// Writes its health's ratio into the filler's fill amount while enabled.
class QvHealthBar : public platform::Component {
public:
    platform::Ref<QvHealth> health;
    platform::Ref<platform::UiImage> filler;

    void OnEnable() override;
    void OnDisable() override { _connections.Clear(); }

private:
    Core::QvSubscriptions _connections;
    bool _reportedHealth = false;
};

/// Where attackers aim: `hittablePoint`, or the object itself when none is set.
class QvHittablePoint : public platform::Component {
public:
    platform::Ref<platform::GameObject> hittablePoint;  ///< owner of the aim transform; optional

    virtual glm::vec3 GetHittablePoint();
    virtual void SetHittablePoint(const glm::vec3& point);

private:
    platform::Transform& Point();
};

}  // namespace Quorvel::Health
