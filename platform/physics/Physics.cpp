/*
 * Static front to the physics world of the current engine. Each call looks the world up afresh and
 * forwards to it, so nothing is cached between calls or across a change of engine. With no engine
 * or no world, queries find nothing, gravity reads as zero and the setters have no effect.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

PhysicsWorld* World() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindService<PhysicsWorld>() : nullptr;
}

}  // namespace

GameObject* RaycastHit::GetGameObject() const { return collider ? &collider->GetGameObject() : nullptr; }
Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
// Also null for a collider that has since left its world, since the body is looked up now and not
// when the ray was cast.
Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->GetAttachedRigidbody() : nullptr; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a hit reused from an earlier cast keeps no old
    // collider when there is no world.
    hit = RaycastHit{};
    PhysicsWorld* world = World();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World();
    return world ? world->OverlapSphere(center, radius, results, layerMask, triggers) : 0;
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                                const glm::quat& orientation, std::uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World();
    // The world takes the orientation before the results, the reverse of this function's order.
    return world ? world->OverlapBox(center, halfExtents, orientation, results, layerMask, triggers) : 0;
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* world = World();
    return world ? world->Gravity() : glm::vec3(0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    // Without a world the value is dropped, not kept for one that is created later.
    if (PhysicsWorld* world = World()) world->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = World()) world->SyncTransforms();
}

}  // namespace platform
