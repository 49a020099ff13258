#pragma once
// Colliders: sphere, box and capsule volumes that follow their object's transform and layer.
//
// A collider takes part in physics while it is enabled on an active object: it joins the engine's
// PhysicsWorld in OnEnable and leaves it in OnDisable, so disabling, deactivating or destroying
// it removes it from every query at once. Without a PhysicsWorld service it logs once and does
// nothing.
//
// Sizes are in the object's local units: the object's world scale applies (a sphere takes the
// largest axis of the scale). `center` is in local space too.
//
// A collider on an object with a Rigidbody (on it or on a parent) moves with that body and is part
// of its collision shape, unless it is a trigger. A trigger never pushes anything; it reports
// OnTriggerEnter to every enabled component of both objects when another collider starts to touch
// it, once per entry.

#include "platform/core/Component.h"
#include "platform/physics/Shapes.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace platform {

class PhysicsWorld;
class Rigidbody;
class Transform;

/// A collider's volume in its object's local space, before the object's pose and scale apply.
/// The physics world keeps a copy of each, taken whenever a collider's size changes, so that placing
/// a moved collider reads its transform and not the collider.
struct LocalShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};  ///< offset from the object's origin
    float radius = 0.0f;     ///< sphere and capsule
    float height = 0.0f;     ///< capsule, caps included
    int axis = 1;            ///< capsule: the local axis it stands along (0 x, 1 y, 2 z)
    glm::vec3 size{0.0f};    ///< box: full size along each local axis

    /// The volume placed at the transform as it is now.
    WorldShape Place(const Transform& transform) const;
};

class Collider : public Component {
public:
    ~Collider() override;

    /// Offset of the volume's centre from the object's origin, in local space. Default 0.
    const glm::vec3& GetCenter() const { return m_center; }
    void SetCenter(const glm::vec3& center);
    /// Triggers report entries and are never pushed or pushing. Default false.
    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);

    /// The enabled Rigidbody this collider moves with (on this object or the nearest parent that has
    /// one), or nullptr. Known only while the collider is in a PhysicsWorld.
    Rigidbody* GetAttachedRigidbody() const;
    /// True while the collider takes part in physics (enabled, active, in a PhysicsWorld).
    bool IsInWorld() const { return m_world != nullptr; }

    /// The volume in local space (see LocalShape).
    virtual LocalShape GetLocalShape() const = 0;
    /// The volume placed at the object's transform as it is now.
    WorldShape ComputeWorldShape() const;
    /// World bounds of ComputeWorldShape().
    Aabb GetBounds() const { return ComputeWorldShape().Bounds(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Subclasses call this after changing their size.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    std::uint32_t m_proxy = UINT32_MAX;
    glm::vec3 m_center{0.0f};
    bool m_isTrigger = false;
};

class SphereCollider final : public Collider {
public:
    /// Local radius in metres, >= 0 (negative values are taken as 0). Default 0.5.
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);
    LocalShape GetLocalShape() const override;

private:
    float m_radius = 0.5f;
};

class BoxCollider final : public Collider {
public:
    /// Full local size along each axis in metres (not half-extents). Default (1, 1, 1).
    const glm::vec3& GetSize() const { return m_size; }
    void SetSize(const glm::vec3& size);
    LocalShape GetLocalShape() const override;

private:
    glm::vec3 m_size{1.0f};
};

class CapsuleCollider final : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    /// Local radius of the caps and the body in metres. Default 0.5.
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);
    /// Full local height, caps included; a height under twice the radius gives a sphere. Default 2.
    float GetHeight() const { return m_height; }
    void SetHeight(float height);
    /// Local axis along which the capsule stands. Default Y.
    Axis GetDirection() const { return m_direction; }
    void SetDirection(Axis direction);
    LocalShape GetLocalShape() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_direction = Axis::Y;
};

}  // namespace platform
