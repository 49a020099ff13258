#pragma once
// ArrowSpawner: the ranged attack of a unit. Each attack creates one Arrow from `arrowTemplate` at
// `arrowSpawnPoint`, aimed at one target; arrows start aligned with the world axes and turn toward
// their target as they fly.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/physics/LayerMask.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class GameObject;
}

namespace tarnhold {

class Agent;
class Arrow;
class Tower;

class ArrowSpawner final : public platform::Component {
public:
    platform::Template arrowTemplate;
    /// Where arrows appear; the spawner's own object when not set.
    platform::Ref<platform::GameObject> arrowSpawnPoint;

    /// The new arrow, or nullptr (logged) when the template gives no Arrow.
    Arrow* InstantiateArrow(Agent* target, platform::LayerMask targetLayer, int damage);
    Arrow* InstantiateArrow(Tower* target, platform::LayerMask targetLayer, int damage);
    /// The identity rotation, whatever the point: arrows start aligned with the world axes.
    glm::quat FaceTarget(const glm::vec3& targetPos) const;

private:
    Arrow* Spawn(const glm::vec3& targetPos, platform::LayerMask targetLayer);
};

}  // namespace tarnhold
