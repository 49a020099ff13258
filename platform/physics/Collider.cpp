/*
 * Connects colliders to the engine's physics world and turns their local sizes into placed world
 * volumes. Enabling finds the world through the current engine, while removal and change notices
 * go through the stored m_world pointer, which is read here but not set. Setters store their value
 * first and then call ShapeChanged, so the world is told only while the collider belongs to it.
 * ComputeWorldShape takes the subclass's LocalShape and places it at the transform's present pose.
 */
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

// NaN and infinity become 0 as well, so one bad size cannot spread into the bounds.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

// The subclass part is already destroyed here, so RemoveCollider must not call the pure virtual
// GetLocalShape on this path.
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
    // The walk starts at the collider's own object, so the nearest body wins; one that is not in a
    // world is passed over and the search goes on upward.
    for (const Transform* t = &GetGameObject().GetTransform(); t; t = t->GetParent())
        for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
            if (rb->IsInWorld()) return rb;
    return nullptr;
}

void Collider::ShapeChanged() {
    if (m_world) m_world->ColliderChanged(*this);
}

void SphereCollider::SetRadius(float radius) {
    m_radius = NonNegative(radius);
    ShapeChanged();
}

LocalShape SphereCollider::GetLocalShape() const {
    return {.kind = ShapeKind::Sphere, .center = GetCenter(), .radius = m_radius};
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = glm::vec3(NonNegative(size.x), NonNegative(size.y), NonNegative(size.z));
    ShapeChanged();
}

LocalShape BoxCollider::GetLocalShape() const {
    return {.kind = ShapeKind::Box, .center = GetCenter(), .size = m_size};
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

LocalShape CapsuleCollider::GetLocalShape() const {
    return {.kind = ShapeKind::Capsule,
            .center = GetCenter(),
            .radius = m_radius,
            .height = m_height,
            .axis = static_cast<int>(m_direction)};
}

WorldShape Collider::ComputeWorldShape() const { return GetLocalShape().Place(GetGameObject().GetTransform()); }

WorldShape LocalShape::Place(const Transform& t) const {
    // World position of `center` and the object's rotation and absolute scale.
    glm::vec3 position, scale;
    glm::quat rotation;
    if (!t.GetParent()) {
        // Most units are scene roots: their local pose is their world pose, no matrices needed.
        rotation = t.GetLocalRotation();
        scale = glm::abs(t.GetLocalScale());
        // The centre takes the signed scale and the sizes its absolute value: with x scale -2, a
        // centre at x 1 moves to -2 before rotation, while a width of 1 becomes 2.
        position = t.GetLocalPosition() + rotation * (t.GetLocalScale() * center);
    } else {
        position = t.TransformPoint(center);
        rotation = t.GetRotation();
        scale = glm::abs(t.GetLossyScale());
    }
    switch (kind) {
        case ShapeKind::Sphere:
            return WorldShape::Sphere(position, radius * std::max(scale.x, std::max(scale.y, scale.z)));
        case ShapeKind::Box:
            return WorldShape::Box(position, 0.5f * size * scale, rotation);
        case ShapeKind::Capsule: {
            // The two axes other than the capsule's own; for axis 1 these are 2 and 0, and the
            // larger scale sets the thickness.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float placedRadius = radius * across;
            // Never less than the radius, so the offset below cannot turn negative. At scale 1 and
            // radius 0.5, height 2 puts the cap centres 0.5 from the middle; height 0.6 puts both
            // at the middle, a sphere.
            float halfHeight = std::max(0.5f * height * scale[axis], placedRadius);
            glm::vec3 localAxis(0.0f);
            localAxis[axis] = 1.0f;
            glm::vec3 offset = rotation * localAxis * (halfHeight - placedRadius);
            return WorldShape::Capsule(position - offset, position + offset, placedRadius);
        }
    }
    return WorldShape::Sphere(position, 0.0f);
}

}  // namespace platform
