#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Space: left-handed, +Y up, +Z forward, +X right, distances in metres. Euler angles are in degrees
// and apply Z, then X, then Y (so yaw is the Y angle). World values are computed from the parent
// chain on every read; nothing is cached, so a read always sees the last write. ChangeStamp tells
// whether the world pose may have moved since it was last read, without computing it.

#include "platform/core/ObjectHeap.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_owner; }

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& position);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 GetEulerAngles() const;  ///< world rotation, degrees
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::vec3& GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& position) { Assign(m_localPosition, position); }
    const glm::quat& GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& rotation) { Assign(m_localRotation, glm::normalize(rotation)); }
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& GetLocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& scale) { Assign(m_localScale, scale); }
    /// World scale as the product of the chain's scales (exact without rotated non-uniform parents).
    glm::vec3 GetLossyScale() const;

    glm::vec3 Forward() const;  ///< world +Z of this transform
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    /// Turns so that Forward() points at the target (nothing happens when it is this position).
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& offset, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return GetRotation() * local; }

    Transform* GetParent() const { return m_parent; }
    Transform& Root();
    /// Reparents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
    /// Refused with a log line when the new parent is this transform or one of its children.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return m_children.size(); }
    Transform& GetChild(std::size_t index) const { return *m_children.at(index); }
    std::span<Transform* const> Children() const { return m_children; }
    /// A child by name, or a path of names separated by '/'; nullptr when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);

    /// Grows whenever the local position, rotation or scale of this transform or of an ancestor
    /// changes, or one of them gets a new parent or its object a new layer; writing the value already
    /// there leaves it. Equal
    /// stamps read at two moments mean the world pose did not change in between. Stamps come from
    /// one counter shared by all transforms, so they are comparable only for the same transform.
    std::uint64_t ChangeStamp() const;

    /// Rotation from Euler degrees in the order described above, and back.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    void Touch() { m_changeStamp = ++s_lastChange; }
    template <class T>
    void Assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Touch();
    }

    GameObject* m_owner;
    // ChangeStamp reads these two for every collider at every physics refresh: kept side by side.
    Transform* m_parent = nullptr;
    std::uint64_t m_changeStamp = 0;
    PoolVector<Transform*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    static std::uint64_t s_lastChange;
};

}  // namespace platform
