/*
 * Creates an arrow and gives it its layers, target and damage before returning it. Both
 * InstantiateArrow overloads share Spawn for the target-independent part and then call the
 * SetTarget that fits the target's type. A null target creates nothing, and a null result means
 * that no arrow is in flight.
 */
#include "units/ArrowSpawner.h"

#include "battlefield/Tower.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "units/Agent.h"
#include "units/Arrow.h"

namespace tarnhold {

glm::quat ArrowSpawner::FaceTarget(const glm::vec3& /*targetPos*/) const { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }

Arrow* ArrowSpawner::Spawn(const glm::vec3& targetPos, platform::LayerMask targetLayer) {
    const platform::GameObject* point = arrowSpawnPoint.Get();
    // An unset or vanished spawn point falls back to the spawner's own position.
    const glm::vec3 position = (point ? point->GetTransform() : GetTransform()).GetPosition();
    platform::GameObject* object = platform::Instantiate(arrowTemplate, position, FaceTarget(targetPos));
    if (!object) return nullptr;
    Arrow* arrow = object->GetComponent<Arrow>();
    if (!arrow) {
        platform::Log::Error("ArrowSpawner: {}: template '{}' has no Arrow; the attack is lost", Describe(),
                             arrowTemplate.name);
        // The object already exists at this point, so it is destroyed rather than left in the
        // scene without an Arrow to end it.
        platform::Destroy(*object);
        return nullptr;
    }
    arrow->SetLayer(targetLayer);
    return arrow;
}

Arrow* ArrowSpawner::InstantiateArrow(Agent* target, platform::LayerMask targetLayer, int damage) {
    if (!target) return nullptr;
    Arrow* arrow = Spawn(target->GetTransform().GetPosition(), targetLayer);
    // Spawn leaves the arrow without a target, so this must follow for its damage to reach anyone.
    if (arrow) arrow->SetTarget(target, damage);
    return arrow;
}

Arrow* ArrowSpawner::InstantiateArrow(Tower* target, platform::LayerMask targetLayer, int damage) {
    if (!target) return nullptr;
    Arrow* arrow = Spawn(target->GetTransform().GetPosition(), targetLayer);
    if (arrow) arrow->SetTarget(target, damage);
    return arrow;
}

}  // namespace tarnhold
