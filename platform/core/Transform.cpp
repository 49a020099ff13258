/*
 * Stores each transform's pose relative to its parent and derives world values by walking the
 * parent chain on each read. World setters do the reverse: they convert the value into the
 * parent's space and store it through Assign, which issues a new change stamp only if the value
 * differs. Reparenting reads the world pose from the old chain, swaps the links on both sides,
 * then writes the pose back against the new chain.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>

namespace platform {

std::uint64_t Transform::s_lastChange = 0;

// A change stamps only the transform it happened on, never its children, so the reader takes the
// highest stamp up the chain. With own stamp 4 and parent stamp 7 the result is 7; moving the
// parent raises it further.
std::uint64_t Transform::ChangeStamp() const {
    std::uint64_t stamp = m_changeStamp;
    for (const Transform* t = m_parent; t; t = t->m_parent) stamp = std::max(stamp, t->m_changeStamp);
    return stamp;
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y: q = qY * qX * qZ.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    // The outputs come in the order Y, X, Z, matching the product built in EulerToQuat.
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings each angle into 0 up to but not including 360: -90 becomes 270. A tiny negative
        // such as -0.000001 rounds to exactly 360 in float once 360 is added, which the second
        // test turns into 0.
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
        if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
    }
    return degrees;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Translate x rotate x scale written out: the rotation's columns scaled, the position last. The
    // renderer asks this of every moving unit's parts each frame, and the two full matrix products
    // per level were most of what that cost.
    glm::mat4 local = glm::mat4_cast(m_localRotation);
    local[0] *= m_localScale.x;
    local[1] *= m_localScale.y;
    local[2] *= m_localScale.z;
    local[3] = glm::vec4(m_localPosition, 1.0f);
    return m_parent ? m_parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::GetPosition() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    Assign(m_localPosition, m_parent ? m_parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::GetRotation() const {
    return m_parent ? m_parent->GetRotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    glm::quat r = glm::normalize(rotation);
    // World rotation is parent * local, so local is the parent's inverse * world. Normalizing
    // keeps rounding errors from building up.
    Assign(m_localRotation, m_parent ? glm::normalize(glm::inverse(m_parent->GetRotation()) * r) : r);
}

glm::vec3 Transform::GetEulerAngles() const { return QuatToEuler(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::GetLocalEulerAngles() const { return QuatToEuler(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { Assign(m_localRotation, EulerToQuat(degrees)); }

glm::vec3 Transform::GetLossyScale() const {
    return m_parent ? m_parent->GetLossyScale() * m_localScale : m_localScale;
}

glm::vec3 Transform::Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return GetRotation() * glm::vec3(1, 0, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - GetPosition();
    // Closer than a millionth of a unit there is no usable direction, and normalizing a zero
    // vector would give NaN.
    if (glm::dot(direction, direction) < 1e-12f) return;
    direction = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // Within about 0.8 degrees of the up axis, the cross product that gives the sideways axis
    // nearly vanishes. Looking straight up or down with the default up therefore uses +Z instead.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(direction, up));
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    SetPosition(GetPosition() + (space == Space::Self ? GetRotation() * offset : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the world branch
        // multiplies on the left, which turns about the world axes.
        Assign(m_localRotation, glm::normalize(m_localRotation * delta));
    } else {
        SetRotation(delta * GetRotation());
    }
}

// Points go through the chain one level at a time (scale, rotate, move, then the parent's), which is
// what the matrix product does, without building a matrix per level and inverting it: units read
// and write the place of their inner parts every frame.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 point = local;
    for (const Transform* t = this; t; t = t->m_parent)
        point = t->m_localPosition + t->m_localRotation * (t->m_localScale * point);
    return point;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes the outermost ancestor first through the recursion, then this level in reverse order:
    // move, rotate, scale. For the example above, (7 - 5) / 2 gives 1 again.
    const glm::vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return (glm::inverse(m_localRotation) * (inParent - m_localPosition)) / m_localScale;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
    // The new stamp is higher than any issued before, so ChangeStamp grows even when a dropped
    // ancestor held the highest one.
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // IsChildOf also counts the transform itself. A cycle would make every walk up the chain
    // endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: '{}' cannot become a child of itself or of its own child '{}'",
                   m_owner->GetName(), parent->m_owner->GetName());
        return;
    }
    // These must be read before the links change, since they are computed from the old chain.
    const glm::vec3 position = GetPosition();
    const glm::quat rotation = GetRotation();
    const glm::vec3 scale = GetLossyScale();
    const bool wasActive = m_owner->IsActiveInHierarchy();
    DetachFromParent();
    m_parent = parent;
    // Needed besides the one in DetachFromParent, which returns early when there was no parent.
    Touch();
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        // Divides the parent's scale out per axis: world 2 under a parent of 4 gives 0.5, and
        // under -4 gives -0.5. The lower bound avoids dividing by zero; on a zero parent axis the
        // sign factor makes the local scale 0.
        Assign(m_localScale, scale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale));
    }
    m_owner->OnParentChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // Takes one name per round: "Body/Arm" looks for "Body" here, then "Arm" under it. The first
    // live child wins among equal names, and an empty path returns this transform.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children)
            if (child->m_owner->IsAlive() && child->m_owner->GetName() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

std::size_t Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& siblings = m_parent->m_children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    // The index counts positions after removal: in A, B, C, moving A to 2 gives B, C, A. Larger
    // values are cut to the end.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

}  // namespace platform
