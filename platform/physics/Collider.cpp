#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

PhysicsWorld* CurrentWorld(const Component& who) {
    Engine* engine = Engine::TryCurrent();
    PhysicsWorld* world = engine ? engine->FindService<PhysicsWorld>() : nullptr;
    if (!world) {
        // Once per process: a headless tool without physics would otherwise log for every unit.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("{}: the engine has no PhysicsWorld service; colliders and bodies do nothing",
                         who.Describe());
        }
    }
    return world;
}

float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

Collider::~Collider() {
    if (m_world) m_world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = CurrentWorld(*this)) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_world) m_world->RemoveCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool isTrigger) {
    if (m_isTrigger == isTrigger) return;
    m_isTrigger = isTrigger;
    ShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    if (!m_world) return nullptr;
    for (const Transform* t = &GetGameObject().GetTransform(); t; t = t->GetParent())
        for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
            if (rb->IsInWorld()) return rb;
    return nullptr;
}

void Collider::ShapeChanged() {
    if (m_world) m_world->ColliderChanged(*this);
}

void Collider::WorldFrame(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
    const Transform& t = GetGameObject().GetTransform();
    if (!t.GetParent()) {
        // Most units are scene roots: their local pose is their world pose, no matrices needed.
        rotation = t.GetLocalRotation();
        scale = glm::abs(t.GetLocalScale());
        position = t.GetLocalPosition() + rotation * (t.GetLocalScale() * m_center);
        return;
    }
    position = t.TransformPoint(m_center);
    rotation = t.GetRotation();
    scale = glm::abs(t.GetLossyScale());
}

void SphereCollider::SetRadius(float radius) {
    m_radius = NonNegative(radius);
    ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
    glm::vec3 position, scale;
    glm::quat rotation;
    WorldFrame(position, rotation, scale);
    return WorldShape::Sphere(position, m_radius * std::max(scale.x, std::max(scale.y, scale.z)));
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = glm::vec3(NonNegative(size.x), NonNegative(size.y), NonNegative(size.z));
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    glm::vec3 position, scale;
    glm::quat rotation;
    WorldFrame(position, rotation, scale);
    return WorldShape::Box(position, 0.5f * m_size * scale, rotation);
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = NonNegative(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = NonNegative(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    m_direction = direction;
    ShapeChanged();
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    glm::vec3 position, scale;
    glm::quat rotation;
    WorldFrame(position, rotation, scale);
    int axis = static_cast<int>(m_direction);
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float radius = m_radius * across;
    float halfHeight = std::max(0.5f * m_height * scale[axis], radius);
    glm::vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    glm::vec3 offset = rotation * localAxis * (halfHeight - radius);
    return WorldShape::Capsule(position - offset, position + offset, radius);
}

}  // namespace platform
